#!/usr/bin/python3
"""Generates shell/calendar/regioncode.dat, the region codes of ID-card numbers.

Source: the GB/T 2260 location table that python3-stdnum carries
(stdnum/cn/loc.dat: one county per line with its prefecture and province).
Run once with python3-stdnum installed:
    /usr/bin/python3 tools/calendar/gen_regioncode.py
The output is committed and shipped beside the program.

Output: one "code,name" per line in ascending order of code, in code page 936
(GBK): a row per province (code ending in "0000"), per prefecture (ending in
"00") and per county, with the names as the standard gives them, including the
placeholder names "市辖区" and "县" that the program leaves out of composed names.
"""
import os
import re

import stdnum.cn

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "shell", "calendar", "regioncode.dat")
SOURCE = os.path.join(os.path.dirname(stdnum.cn.__file__), "loc.dat")

# Province-level divisions of GB/T 2260 that have no county rows in the source.
EXTRA_PROVINCES = {"710000": "台湾省", "810000": "香港特别行政区", "820000": "澳门特别行政区"}

FIELD = re.compile(r'(\w+)="([^"]*)"')


def main():
    names = {}

    def put(code, name):
        assert re.fullmatch(r"\d{6}", code), code
        assert name and "," not in name and name == name.strip(), (code, name)
        if code in names:
            assert names[code] == name, (code, names[code], name)
        names[code] = name

    with open(SOURCE, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            code, rest = line.split(" ", 1)
            fields = dict(FIELD.findall(rest))
            put(code[:2] + "0000", fields["province"])
            put(code[:4] + "00", fields["prefecture"])
            put(code, fields["county"])
    for code, name in EXTRA_PROVINCES.items():
        put(code, name)

    lines = ["# 身份证号码行政区划代码 (GB/T 2260): 代码,名称"]
    lines += ["%s,%s" % (code, names[code]) for code in sorted(names)]
    with open(OUT, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("gbk"))
    print("wrote %s: %d codes" % (OUT, len(names)))


if __name__ == "__main__":
    main()
