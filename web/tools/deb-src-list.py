#!/usr/bin/env python3
"""Prints deb-src entries (deb822) made from this machine's own Debian apt sources.

Only Debian archives are kept: other repositories (Node.js, cloud tools) publish no sources and
would fail the private update.
"""
import glob
import re
import sys


def is_debian(uri):
    return "debian.org" in uri or re.search(r"/debian(-security|-ports)?/?$", uri) is not None


def from_deb822(text):
    for para in re.split(r"\n\s*\n", text):
        fields = {}
        for line in para.splitlines():
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, _, value = line.partition(":")
            fields[key.strip()] = value.strip()
        if "deb" not in fields.get("Types", "").split() or fields.get("Enabled", "yes") == "no":
            continue
        uris = [u for u in fields.get("URIs", "").split() if is_debian(u)]
        if not uris:
            continue
        fields["Types"] = "deb-src"
        fields["URIs"] = " ".join(uris)
        yield fields


def from_one_line(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
        if not m or not is_debian(m.group(2)):
            continue
        fields = {"Types": "deb-src", "URIs": m.group(2), "Suites": m.group(3), "Components": m.group(4)}
        opts = m.group(1) or ""
        signed = re.search(r"signed-by=(\S+?)\]?(\s|$)", opts)
        if signed:
            fields["Signed-By"] = signed.group(1).rstrip("]")
        yield fields


def main():
    entries = []
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        entries += from_deb822(open(path, encoding="utf-8").read())
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries += from_one_line(open(path, encoding="utf-8").read())
        except FileNotFoundError:
            pass
    if not entries:
        sys.exit("deb-src-list: no Debian archive among this machine's apt sources")
    print("\n\n".join("\n".join(f"{k}: {v}" for k, v in e.items()) for e in entries))


if __name__ == "__main__":
    main()
