#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desk's footprint: idle memory of Parlodesk and Parlonet (and whether
the browser engine is mapped), and how long `Parlodesk --translate` takes
from its start to its first request at a loopback service.

Usage: desk_footprint.py [BUILD_BIN_DIR] [RUNS]   (default: build/bin, 11 runs)
"""
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build/bin')
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 11


def idle(program, settle=4.0):
    data = tempfile.mkdtemp()
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', PARLOMAT_DATA_DIR=data,
               QTWEBENGINE_DISABLE_SANDBOX='1', PARLOMAT_KEYRING='off')
    process = subprocess.Popen([os.path.join(BIN, program)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)  # the window is up and idle
    rss = 0.0
    with open(f'/proc/{process.pid}/status') as status:
        for line in status:
            if line.startswith('VmRSS'):
                rss = int(line.split()[1]) / 1024
    with open(f'/proc/{process.pid}/maps') as maps:
        engine = sorted({line.split()[-1] for line in maps if 'Qt6WebEngine' in line})
    process.terminate()
    process.wait()
    return rss, engine


def first_request():
    server = socket.socket()
    server.bind(('127.0.0.1', 0))
    server.listen(1)
    data = tempfile.mkdtemp()
    with open(os.path.join(data, 'Services.ini'), 'w') as ini:
        ini.write(f'[Translation]\nEndpoint=http://127.0.0.1:{server.getsockname()[1]}/t\nTimeOut=5000\n')
    source = os.path.join(data, 'in.txt')
    with open(source, 'w') as text:
        text.write('bonjour\n')
    seen = {}

    def serve():
        connection, _ = server.accept()
        seen['at'] = time.monotonic()
        request = b''
        while b'\r\n\r\n' not in request:
            request += connection.recv(65536)
        connection.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\n"HELLO"')
        connection.close()

    thread = threading.Thread(target=serve)
    thread.start()
    env = dict(os.environ, PARLOMAT_DATA_DIR=data, PARLOMAT_KEYRING='off')
    env.pop('DISPLAY', None)
    start = time.monotonic()
    subprocess.run([os.path.join(BIN, 'Parlodesk'), '--translate', '--from', 'French', '--to', 'English', source],
                   env=env, capture_output=True, timeout=60)
    thread.join(10)
    server.close()
    return seen['at'] - start


for program in ('Parlodesk', 'Parlonet'):
    rss, engine = idle(program)
    print(f'{program}: idle RSS {rss:.1f} MB; browser engine mapped: {", ".join(engine) or "no"}')
times = [first_request() for _ in range(RUNS)]
print(f'Parlodesk --translate, start to first request: median {statistics.median(times):.3f} s '
      f'(min {min(times):.3f}, max {max(times):.3f}, {RUNS} runs)')
