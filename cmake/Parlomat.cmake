# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers for the module CMake files.

set(PARLOMAT_CORPUS_DIR "${CMAKE_SOURCE_DIR}/../shared/corpus" CACHE PATH "Real-world document corpus")

# parlomat_add_qtest(NAME name SOURCES ... LIBS ... [ENV k=v ...] [TIMEOUT s] [LABELS ...])
# One Qt Test executable per test class, registered with CTest and run offscreen.
function(parlomat_add_qtest)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${T_NAME} PRIVATE
        PARLOMAT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        PARLOMAT_BIN_DIR="${PARLOMAT_BIN_DIR}"
        PARLOMAT_CORPUS_DIR="${PARLOMAT_CORPUS_DIR}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QT_LOGGING_RULES=qt.qpa.*=false;PARLOMAT_KEYRING=off;${T_ENV}")
    parlomat_sanitizer_environment(${T_NAME})
endfunction()

# In a sanitizer build, a test and every program it starts run with the
# sanitizers' options. Chromium inside Qt WebEngine keeps its caches alive to
# the end of the process by design, so tests labelled "webengine" (those that
# load it, themselves or through a program they start) run without leak
# detection; every other test has it on.
function(parlomat_sanitizer_environment test)
    if(NOT PARLOMAT_SANITIZE)
        return()
    endif()
    get_test_property(${test} LABELS labels)
    set(asan ${PARLOMAT_ASAN_OPTIONS})
    if("webengine" IN_LIST labels)
        string(REPLACE "detect_leaks=1" "detect_leaks=0" asan "${asan}")
        # Qt WebEngine 6.4 frees a QWebEnginePage's private part through a
        # base pointer of another size inside libQt6WebEngineCore itself: a
        # finding in Qt, not in the suite, reported for every page destroyed.
        string(APPEND asan ":new_delete_type_mismatch=0")
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
        "ASAN_OPTIONS=${asan}" "UBSAN_OPTIONS=${PARLOMAT_UBSAN_OPTIONS}" "LSAN_OPTIONS=${PARLOMAT_LSAN_OPTIONS}")
endfunction()

# parlomat_program(NAME name SOURCES ... LIBS ...): a thin program in the shared output folder.
function(parlomat_program)
    cmake_parse_arguments(P "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${P_NAME} ${P_SOURCES})
    target_link_libraries(${P_NAME} PRIVATE ${P_LIBS})
    install(TARGETS ${P_NAME} RUNTIME DESTINATION ${PARLOMAT_INSTALL_PROGRAMDIR})
endfunction()

# parlomat_add_subfolders([FILTERED]): adds every sub-folder of the current
# folder that has a CMakeLists.txt; FILTERED keeps only the folders named in
# PARLOMAT_ONLY when that is set (benchmarks and fuzz targets, named by module).
function(parlomat_add_subfolders)
    cmake_parse_arguments(S "FILTERED" "" "" ${ARGN})
    file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(dir IN LISTS dirs)
        get_filename_component(name ${dir} NAME)
        if(S_FILTERED AND PARLOMAT_ONLY AND NOT name IN_LIST PARLOMAT_ONLY)
            continue()
        endif()
        if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
