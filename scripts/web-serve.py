#!/usr/bin/env python3
"""Serves the page's files from a folder on 127.0.0.1 at a free port and
prints the address.

   web-serve.py FOLDER [--port-file FILE] [--timeout SECONDS]

The page needs a real server (browsers refuse WebAssembly and the packed
data from file: addresses) that sends .wasm as application/wasm and the web
app manifest as application/manifest+json. With --port-file the port is also
written to FILE once the server listens, for the tests. Ends on Ctrl+C or
SIGTERM.

Only the page's own files are served (PAGE_FILES, "/" is index.html): the
folder is a build folder, and its cache, build rules and anything a symlink
in it points to outside it are not for a browser. No folder is listed. A
path that is not a clean file name (NUL, a broken %-escape, "..") is
answered 400; a Host other than the printed address (127.0.0.1:PORT, or
localhost:PORT) 421, so that a page of another site whose name an attacker
points at 127.0.0.1 cannot read these files. A connection that sends or
reads nothing for --timeout seconds (20) is closed, and its thread ends.
"""
import http
import http.server
import os
import re
import shutil
import signal
import sys
import urllib.parse

# The page's files, as cmake/EmbmWeb.cmake makes them (its service worker's
# list and the worker itself).
PAGE_FILES = ("index.html", "embm_page.js", "embm_start.js", "embm.css", "embm.webmanifest", "embm-48.png",
              "embm-256.png", "embm.js", "embm.wasm", "embm.data", "embm_worker.js")

TYPES = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png"}

BROKEN_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")


class BadPath(ValueError):
    pass


def file_name(target):
    """The page file a request target names ("" for one that is not a page
    file); BadPath for a target that is not a clean path."""
    if not target.startswith("/"):
        raise BadPath("not a path")
    path = target.split("?", 1)[0].split("#", 1)[0]
    if BROKEN_ESCAPE.search(path):
        raise BadPath("a broken %-escape")
    try:
        path = urllib.parse.unquote_to_bytes(path).decode("utf-8")
    except UnicodeDecodeError:
        raise BadPath("not UTF-8") from None
    if any(ord(c) < 0x20 or c == "\x7f" or c == "\\" for c in path):
        raise BadPath("a control character or a backslash")
    if ".." in path.split("/"):
        raise BadPath("a '..'")
    name = path[1:] or "index.html"
    return name if name in PAGE_FILES else ""


class Handler(http.server.BaseHTTPRequestHandler):
    # Set per server (main): the folder's real path and the hosts it answers.
    folder = ""
    hosts = ()
    timeout = 20

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        host = (self.headers.get("Host") or "").lower()
        if host not in self.hosts:
            return self.refuse(http.HTTPStatus.MISDIRECTED_REQUEST, "this server answers only " + self.hosts[0])
        try:
            name = file_name(self.path)
        except BadPath as e:
            return self.refuse(http.HTTPStatus.BAD_REQUEST, "bad path: " + str(e))
        real = os.path.realpath(os.path.join(self.folder, name)) if name else ""
        if not name or os.path.dirname(real) != self.folder or not os.path.isfile(real):
            return self.refuse(http.HTTPStatus.NOT_FOUND, "not a file of the page")
        try:
            f = open(real, "rb")
        except OSError:
            return self.refuse(http.HTTPStatus.NOT_FOUND, "not readable")
        with f:
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            if body:
                try:
                    shutil.copyfileobj(f, self.wfile)
                except OSError:  # the client went away or stalled (timeout)
                    self.close_connection = True

    def refuse(self, status, why):
        self.send_error(status, explain=why)

    def end_headers(self):
        # A rebuilt page is always loaded afresh, its service worker too (the
        # browser then sees a new one at the next visit).
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    # Browsers open many connections at once; 5 (the default) made most of
    # 200 parallel ones wait for SYN retries.
    request_queue_size = 128

    def handle_error(self, request, client_address):
        pass  # a client that went away is no error of the server's


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        sys.exit("usage: web-serve.py FOLDER [--port-file FILE] [--timeout SECONDS]")
    folder = os.path.realpath(args.pop(0))
    options = dict(zip(args[0::2], args[1::2]))
    if len(args) % 2 or set(options) - {"--port-file", "--timeout"}:
        sys.exit("usage: web-serve.py FOLDER [--port-file FILE] [--timeout SECONDS]")
    if not os.path.isdir(folder):
        sys.exit(f"web-serve.py: no folder {folder}")
    server = Server(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    Handler.folder = folder
    Handler.hosts = (f"127.0.0.1:{port}", f"localhost:{port}")
    Handler.timeout = float(options.get("--timeout", Handler.timeout))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if "--port-file" in options:
        with open(options["--port-file"], "w") as f:
            f.write(str(port))
    print(f"Serving {folder} at http://127.0.0.1:{port}/ (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
