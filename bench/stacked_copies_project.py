#!/usr/bin/env python3
"""Writes a project of N copies of one line stacked on one another, as a drawing with every
line pasted in place many times holds them, for timing how the program opens it:

    bench/stacked_copies_project.py 20000 copies.hwc
    /usr/bin/time -v build-release/hidewright --export out.svg copies.hwc
"""
import json
import sys


def line(shape_id):
    return {"id": str(shape_id), "type": "LINE", "sp": [10.0, 10.0], "ep": [40.0, 10.0], "ct": [25.0, 10.0],
            "w": "0.0", "h": "0.0", "color": "Aqua", "dash": "Solid", "opc": "0.5",
            "path": "M10,10 L40,10 ", "rt": "0.0", "st": "", "inv": "0", "bz1": [0.0, 0.0], "bz2": [0.0, 0.0],
            "thk": "1.8", "la": "0.0", "lb": "10.0", "iv": "0", "ih": "-1", "sta": "0.0", "swa": "0.0",
            "tx": "", "fs": "10.0", "ff": "Arial", "txst": "1.0", "txrd": "0.0",
            "guid": "{00000000-0000-4000-8000-%012d}" % shape_id, "nm": "", "gid": "0", "dim": "0",
            "arst": "0", "ared": "0", "layer": "0", "plidx": "3"}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: stacked_copies_project.py COUNT OUT.hwc")
    count = int(sys.argv[1])
    project = {"meta": {"file_type": "Hidewright", "version": "2.8.3"},
               "layers": [{"id": 0, "chk": "-1", "nam": "Layer 1", "indp": "0"}],
               "shapes": [line(i + 1) for i in range(count)]}
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        json.dump(project, out, separators=(",", ":"))


if __name__ == "__main__":
    main()
