#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""check_licenses.py SOURCE_ROOT

Holds debian/copyright and the tree to each other, file by file:
- every source file (C++, CMake, shell, Python) names its licence in an SPDX line;
- what licensecheck finds in a file is the licence debian/copyright gives
  that file (the last "Files:" paragraph that matches it, as DEP-5 says);
- an SPDX line and debian/copyright name the same licence.
Exit 77 when licensecheck is missing, 1 with a list of disagreements.
"""
import fnmatch
import os
import re
import shutil
import subprocess
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".cmake", ".sh", ".py")
SOURCE_NAMES = ("CMakeLists.txt",)

# SPDX identifiers as debian/copyright spells them.
SPDX_TO_DEBIAN = {
    "GPL-3.0-or-later": "GPL-3+",
    "GPL-3.0-only": "GPL-3",
    "CC0-1.0": "CC0-1.0",
}

SPDX_LINE = re.compile(r"SPDX-License-Identifier:\s*([A-Za-z0-9.+-]+)")


def tracked_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                             capture_output=True).stdout
        return [f for f in out.decode().split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".git", "build"))]
            files += [os.path.relpath(os.path.join(folder, n), root) for n in names]
        return files


def copyright_paragraphs(path):
    """(patterns, licence) of each Files paragraph, in order."""
    paragraphs = []
    text = open(path, encoding="utf-8").read()
    for block in re.split(r"\n\s*\n", text):
        files = re.search(r"^Files:\s*(.+(?:\n\s+.+)*)", block, re.M)
        licence = re.search(r"^License:\s*(\S+)", block, re.M)
        if files and licence:
            paragraphs.append((files.group(1).split(), licence.group(1)))
    return paragraphs


def licence_for(file, paragraphs):
    found = None
    for patterns, licence in paragraphs:
        # DEP-5: "*" matches any characters, "/" included.
        if any(fnmatch.fnmatchcase(file, p) for p in patterns):
            found = licence
    return found


def family(name):
    """The licence without its version-or-later mark: licensecheck 3.3 reads
    "GPL-3.0-or-later" in an SPDX line as plain "GPL-3"."""
    return re.sub(r"(\.0)?(\+|-or-later|-only)$", "", name)


def licensecheck(root, files):
    results = {}
    for start in range(0, len(files), 400):
        chunk = files[start:start + 400]
        out = subprocess.run(
            ["licensecheck", "--machine", "--shortname-scheme=debian,spdx", *chunk],
            cwd=root, capture_output=True, text=True, errors="replace").stdout
        for line in out.splitlines():
            name, _, found = line.partition("\t")
            results[name] = found.strip()
    return results


def main():
    root = sys.argv[1]
    if not shutil.which("licensecheck"):
        print("SKIP: licensecheck missing")
        return 77
    paragraphs = copyright_paragraphs(os.path.join(root, "debian", "copyright"))
    files = tracked_files(root)
    found = licensecheck(root, files)
    problems = []
    checked = 0
    for file in files:
        if file == "debian/copyright":
            continue  # the reference itself quotes every licence
        given = licence_for(file, paragraphs)
        if given is None:
            problems.append(f"{file}: no paragraph of debian/copyright covers it")
            continue
        head = open(os.path.join(root, file), "rb").read(2048).decode("utf-8", "replace")
        tag = SPDX_LINE.search(head)
        is_source = file.endswith(SOURCE_SUFFIXES) or os.path.basename(file) in SOURCE_NAMES
        if is_source and not tag:
            problems.append(f"{file}: a source file without an SPDX line")
        if tag and SPDX_TO_DEBIAN.get(tag.group(1)) != given:
            problems.append(f"{file}: SPDX says {tag.group(1)}, debian/copyright says {given}")
        detected = found.get(file, "UNKNOWN")
        if detected != "UNKNOWN":
            checked += 1
            if family(detected) != family(given):
                problems.append(f"{file}: licensecheck finds {detected}, debian/copyright says {given}")
    for problem in problems:
        print("FAIL", problem)
    print(f"{len(files)} files, {checked} with a licence licensecheck recognises, "
          f"{len(problems)} disagreements")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
