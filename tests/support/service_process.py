# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A server process started for a test: it prints "listening on HOST:PORT" on stdout once it
serves; stderr goes to a file that is shown when it fails to start."""

import os
import subprocess
import tempfile
import time


class ListeningProcess:
    def __init__(self, argv, env=None):
        self._stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=self._stderr,
                                        env=env, text=True)
        deadline = time.monotonic() + 30
        self.host = None
        while self.host is None and time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                break
            if "listening on " in line:
                self.host = line.split("listening on ", 1)[1].strip()
        if self.host is None:
            self.stop()
            self._stderr.seek(0)
            raise RuntimeError("%s did not start: %s" %
                               (argv[0], self._stderr.read().decode(errors="replace")))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self._stderr.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def quiet_environment():
    """The environment without proxies, so that 127.0.0.1 is reached directly."""
    env = dict(os.environ)
    for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                 "ALL_PROXY"):
        env.pop(name, None)
    return env
