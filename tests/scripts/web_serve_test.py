#!/usr/bin/env python3
"""scripts/web-serve.py, the real server on a free port, over raw sockets:
the page's files with their types, nothing else of a build folder (its
cache, its rules, a subfolder, a symlink out of it), bad paths and foreign
Hosts refused with an answer, a listen backlog browsers do not overrun, and
stalled clients closed with their threads ended.

   web_serve_test.py SCRIPT
"""
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SCRIPT = ""
TIMEOUT = 2  # the server's --timeout for this test, in seconds


def wait_until(what, condition, seconds):
    end = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > end:
            raise AssertionError(f"waited {seconds} s for {what}")
        time.sleep(0.05)


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="embm-web-serve-")
        top = cls.tmp.name
        cls.folder = os.path.join(top, "build-web")
        os.makedirs(os.path.join(cls.folder, "CMakeFiles"))
        files = {"index.html": b"<!doctype html><title>page</title>", "embm.wasm": b"\0asm\1\0\0\0",
                 "embm.webmanifest": b"{}", "embm.js": b"// program", "CMakeCache.txt": b"CMAKE_HOME=/secret",
                 "build.ninja": b"rule cc", "CMakeFiles/rules.ninja": b"rule ld"}
        for name, data in files.items():
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(data)
        with open(os.path.join(top, "secret"), "wb") as f:
            f.write(b"root:x:0:0")
        # A page file that is a symlink out of the folder, and one that stays
        # inside it.
        os.symlink(os.path.join(top, "secret"), os.path.join(cls.folder, "embm.data"))
        os.symlink("embm.js", os.path.join(cls.folder, "embm_page.js"))
        port_file = os.path.join(top, "port")
        cls.errors = open(os.path.join(top, "stderr"), "w+")
        cls.server = subprocess.Popen([sys.executable, SCRIPT, cls.folder, "--port-file", port_file,
                                       "--timeout", str(TIMEOUT)], stdout=subprocess.DEVNULL, stderr=cls.errors)
        wait_until("the server to write its port", lambda: os.path.exists(port_file) and os.path.getsize(port_file), 60)
        with open(port_file) as f:
            cls.port = int(f.read())

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        cls.errors.close()
        cls.tmp.cleanup()

    def request(self, target, host=None, method="GET"):
        """(status, headers, body) of one raw request; host None: the
        printed address's."""
        host = f"127.0.0.1:{self.port}" if host is None else host
        head = f"{method} {target} HTTP/1.1\r\n" + (f"Host: {host}\r\n" if host != "" else "") + "Connection: close\r\n\r\n"
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall(head.encode("latin-1"))
            data = b""
            while chunk := s.recv(65536):
                data += chunk
        self.assertTrue(data, f"{target}: the connection was dropped without an answer")
        head, _, body = data.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        headers = {k.lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
        return int(lines[0].split()[1]), headers, body

    def test_page_files_with_their_types_and_no_store(self):
        for target, body, kind in [("/", b"<!doctype html><title>page</title>", "text/html"),
                                   ("/index.html?language=1", b"<!doctype html><title>page</title>", "text/html"),
                                   ("/embm.wasm", b"\0asm\1\0\0\0", "application/wasm"),
                                   ("/embm.webmanifest", b"{}", "application/manifest+json"),
                                   ("/embm_page.js", b"// program", "text/javascript"),
                                   ("/%65mbm.js", b"// program", "text/javascript")]:
            with self.subTest(target=target):
                status, headers, got = self.request(target)
                self.assertEqual((status, got), (200, body))
                self.assertEqual(headers["content-type"].split(";")[0], kind)
                self.assertEqual(headers["cache-control"], "no-store")
        status, headers, got = self.request("/embm.wasm", method="HEAD")
        self.assertEqual((status, headers["content-length"], got), (200, "8", b""))

    def test_nothing_else_of_the_folder(self):
        for target in ["/CMakeCache.txt", "/build.ninja", "/CMakeFiles/", "/CMakeFiles/rules.ninja", "/CMakeFiles",
                       "/embm.data", "/embm.css", "/index.html/"]:
            with self.subTest(target=target):
                status, _, body = self.request(target)
                self.assertEqual(status, 404)
                for leak in [b"root:x", b"CMAKE_HOME", b"rule", b"build.ninja", b"CMakeFiles"]:
                    self.assertNotIn(leak, body)

    def test_bad_paths_answered_400(self):
        for target in ["/index.html%00.txt", "/index.html%00", "/%zz", "/index.html%", "/%ff%fe", "/..",
                       "/../secret", "/CMakeFiles/../index.html", "/%2e%2e/secret", "/index.html%5c", "*"]:
            with self.subTest(target=target):
                self.assertEqual(self.request(target)[0], 400)

    def test_host_must_be_the_printed_address(self):
        for host, status in [(f"localhost:{self.port}", 200), (f"LocalHost:{self.port}", 200),
                             (f"evil.example:{self.port}", 421), (f"127.0.0.1:{self.port + 1}", 421),
                             ("127.0.0.1", 421), (f"127.0.0.1:{self.port}.evil.example", 421), ("", 421)]:
            with self.subTest(host=host):
                status_got, _, body = self.request("/index.html", host=host)
                self.assertEqual(status_got, status)
                if status != 200:
                    self.assertNotIn(b"<title>page", body)

    def test_listen_backlog(self):
        # ss shows a listening socket's backlog as its Send-Q.
        out = subprocess.run(["ss", "-Hltn", f"sport = :{self.port}"], capture_output=True, text=True, check=True).stdout
        fields = out.split()
        self.assertEqual(fields[0], "LISTEN", out)
        self.assertGreaterEqual(int(fields[2]), 64, f"listen backlog: {out}")

    def test_stalled_clients_closed_and_their_threads_end(self):
        tasks = f"/proc/{self.server.pid}/task"
        before = len(os.listdir(tasks))
        stalled = []
        try:
            for i in range(40):
                s = socket.create_connection(("127.0.0.1", self.port), timeout=10)
                # Half of them stop in the middle of the request line.
                if i % 2:
                    s.sendall(b"GET /index")
                stalled.append(s)
            # The first threads may have timed out before the last client is
            # accepted on a loaded machine: more threads than before is what
            # shows that the clients are served at once.
            wait_until("threads for the stalled clients", lambda: len(os.listdir(tasks)) > before, 60)
            wait_until("the stalled clients' threads to end", lambda: len(os.listdir(tasks)) <= before, TIMEOUT + 60)
            for s in stalled:
                self.assertEqual(s.recv(1024), b"", "a stalled client is still connected")
        finally:
            for s in stalled:
                s.close()
        self.assertEqual(self.request("/")[0], 200)

    def test_no_traceback(self):
        self.request("/index.html%00.txt")
        self.request("/%ff")
        self.errors.flush()
        self.errors.seek(0)
        self.assertEqual(self.errors.read(), "")


class PageList(unittest.TestCase):
    def test_the_files_the_build_makes(self):
        # The build's list (what the service worker keeps, and the worker):
        # a page file the server does not know would be a 404 on the page.
        import importlib.util
        import re
        spec = importlib.util.spec_from_file_location("web_serve", SCRIPT)
        served = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(served)
        with open(os.path.join(os.path.dirname(SCRIPT), "..", "cmake", "EmbmWeb.cmake")) as f:
            cached = re.search(r"set\(web_cached([^)]*)\)", f.read())
        self.assertIsNotNone(cached, "no web_cached list in cmake/EmbmWeb.cmake")
        self.assertEqual(sorted(served.PAGE_FILES), sorted(cached.group(1).split() + ["embm_worker.js"]))


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
