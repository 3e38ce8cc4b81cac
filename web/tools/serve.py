#!/usr/bin/env python3
"""Serves the built page as a real site does: the brotli or gzip copy beside a file (written by
precompress.js) when the browser takes it, with its type, Content-Encoding and Vary, and an ETag
so a revisit revalidates instead of downloading again.
    python3 serve.py FOLDER PORT HOST"""
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".png": "image/png",
    ".webmanifest": "application/manifest+json", ".opus": "audio/ogg", ".json": "application/json",
}


class PageHandler(http.server.BaseHTTPRequestHandler):
    folder = "."

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = os.path.normpath(http.server.urllib.parse.unquote(path)).lstrip("/")
        if path.endswith("/"):
            name = os.path.join(name, "index.html")
        file = os.path.realpath(os.path.join(self.folder, name))
        if not file.startswith(self.folder + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            return
        body, encoding = file, None
        accepts = self.headers.get("Accept-Encoding", "")
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if re.search(r"\b%s\b" % enc, accepts) and os.path.isfile(file + suffix):
                body, encoding = file + suffix, enc
                break
        stat = os.stat(body)
        etag = '"%x-%x"' % (stat.st_size, int(stat.st_mtime * 1000))
        status = 304 if self.headers.get("If-None-Match") == etag else 200
        self.send_response(status)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if status == 304:
            self.end_headers()
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if send_body:
            with open(body, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: serve.py FOLDER PORT HOST")
    PageHandler.folder = os.path.realpath(sys.argv[1])
    server = http.server.ThreadingHTTPServer((sys.argv[3], int(sys.argv[2])), PageHandler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
