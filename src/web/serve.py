#!/usr/bin/env python3
"""Serves the browser's site from a folder, each file compressed where the browser takes gzip.

The build puts a gzip -9 copy beside each file the page loads (quadrake.wasm.gz beside
quadrake.wasm, ...); this server sends that copy, with Content-Encoding: gzip, to a browser
that accepts it, and the file itself to any other. Python's standard library only.

    serve.py SITE_DIR [--bind ADDRESS] [--port PORT]
"""

import argparse
import functools
import http.server
import io
import os

# The types the page's files need that Python's table may lack.
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".fod": "application/octet-stream", ".js": "text/javascript"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """A static file server that prefers the file's .gz copy."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if accepts and os.path.isfile(path) and os.path.isfile(path + ".gz"):
            with open(path + ".gz", "rb") as compressed:
                body = compressed.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return io.BytesIO(body)
        return super().send_head()


def Server(folder, address="127.0.0.1", port=0, handler=SiteHandler):
    """A threading server of the folder; port 0 takes a free one."""
    return http.server.ThreadingHTTPServer((address, port), functools.partial(handler, directory=str(folder)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    options = parser.parse_args()
    server = Server(options.site, options.bind, options.port)
    print(f"serving {options.site} on http://{options.bind}:{server.server_port}/")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
