#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 at a free port and prints the address.

   web-serve.py FOLDER [--port-file FILE]

The page needs a real server (browsers refuse WebAssembly and the packed
data from file: addresses) that sends .wasm as application/wasm and the web
app manifest as application/manifest+json. With
--port-file the port is also written to FILE once the server listens, for
the tests. Ends on Ctrl+C or SIGTERM.
"""
import functools
import http.server
import signal
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                           ".webmanifest": "application/manifest+json", ".png": "image/png"})

    def end_headers(self):
        # A rebuilt page is always loaded afresh, its service worker too (the
        # browser then sees a new one at the next visit).
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    port_file = None
    if len(sys.argv) > 3 and sys.argv[2] == "--port-file":
        port_file = sys.argv[3]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    port = server.server_address[1]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if port_file:
        with open(port_file, "w") as f:
            f.write(str(port))
    print(f"Serving {folder} at http://127.0.0.1:{port}/ (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
