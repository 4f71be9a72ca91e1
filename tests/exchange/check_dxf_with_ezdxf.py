#!/usr/bin/env python3
"""Reads the exported fixture pattern with ezdxf, a DXF library of its own, and checks that it
finds the entities, layers, line types and coordinates the drawing holds.

    check_dxf_with_ezdxf.py FOLDER      (the folder hw_write_export_fixture wrote)
"""
import math
import sys
from collections import Counter
from pathlib import Path

import ezdxf

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def near(a, b, eps=1e-6):
    return abs(a - b) <= eps


def near_point(p, q, eps=1e-6):
    return all(near(a, b, eps) for a, b in zip(p, q))


def load(folder, name):
    doc = ezdxf.readfile(str(Path(folder) / name))
    auditor = doc.audit()
    check(not auditor.has_errors, f"{name}: audit errors {[e.message for e in auditor.errors]}")
    return doc, doc.modelspace()


def points_of(entity):
    t = entity.dxftype()
    if t == "LINE":
        return [entity.dxf.start, entity.dxf.end]
    if t in ("CIRCLE", "ARC", "ELLIPSE"):
        return [entity.dxf.center]
    if t == "SPLINE":
        return list(entity.control_points)
    return []


def check_r14(folder):
    doc, msp = load(folder, "fixture_r14.dxf")
    kinds = Counter(e.dxftype() for e in msp)
    check(kinds == Counter({"LINE": 18, "CIRCLE": 5, "SPLINE": 3, "ARC": 1, "ELLIPSE": 1}), f"R14 entities {kinds}")
    layers = {layer.dxf.name for layer in doc.layers}
    check({"0", "1", "2", "3", "7", "10", "36"} <= layers, f"R14 layers {sorted(layers)}")
    check("FMX_DASH" in doc.linetypes, "R14 has no FMX_DASH line type")

    by_layer = Counter(e.dxf.layer for e in msp)
    check(by_layer == Counter({"2": 9, "0": 4, "1": 4, "3": 1, "7": 3, "36": 3, "10": 4}), f"R14 layers used {by_layer}")

    folds = [e for e in msp.query("LINE") if e.dxf.layer == "3"]
    check(len(folds) == 1 and folds[0].dxf.linetype == "FMX_DASH", "R14 fold line type")
    check(len(folds) == 1 and {tuple(folds[0].dxf.start)[:2], tuple(folds[0].dxf.end)[:2]} == {(30, 0), (30, -40)},
          "R14 fold line runs from (30, 0) to (30, -40)")

    arcs = list(msp.query("ARC"))
    if arcs:
        a = arcs[0]
        check(near_point(a.dxf.center, (10, -50, 0)) and near(a.dxf.radius, 10), "R14 arc centre and radius")
        check(near(a.dxf.start_angle, 180) and near(a.dxf.end_angle, 270), "R14 arc turns from 180 to 270 degrees")

    ellipses = list(msp.query("ELLIPSE"))
    if ellipses:
        e = ellipses[0]
        check(near_point(e.dxf.center, (45, -12, 0)), "R14 ellipse centre")
        check(near_point(e.dxf.major_axis, (8, 0, 0)) and near(e.dxf.ratio, 0.5), "R14 ellipse axes")

    circles = sorted((round(c.dxf.center.x, 6), round(c.dxf.center.y, 6), round(c.dxf.radius, 6)) for c in msp.query("CIRCLE"))
    check(circles == [(15, -57, 0.5), (20, -57, 0.5), (25, -57, 0.5), (30, -55, 0.5), (45, -30, 4)],
          f"R14 circles {circles}")

    curves = [list(s.control_points) for s in msp.query("SPLINE") if s.dxf.layer == "0"]
    check(len(curves) == 1 and all(near_point(p, q) for p, q in zip(curves[0], [(50, -60, 0), (58, -60, 0), (60, -55, 0), (60, -40, 0)])),
          "R14 flap curve control points")
    check_inside(msp, "R14", -60, 0)


def check_inside(msp, label, y_min, y_max):
    for e in msp:
        for p in points_of(e):
            if not (-1e-6 <= p[0] <= 60 + 1e-6 and y_min - 1e-6 <= p[1] <= y_max + 1e-6):
                failures.append(f"{label}: {e.dxftype()} point {tuple(p)} lies outside the drawing")
                return


def check_r12(folder, name, inverted):
    doc, msp = load(folder, name)
    check(doc.dxfversion == "AC1009", f"{name} version {doc.dxfversion}")
    kinds = Counter(e.dxftype() for e in msp)
    check(set(kinds) == {"LINE", "CIRCLE"} and kinds["CIRCLE"] == 5 and kinds["LINE"] > 40, f"{name} entities {kinds}")
    check({e.dxf.layer for e in msp} == {"Layer1"}, f"{name} puts everything on Layer1")
    sign = -1 if inverted else 1
    circles = sorted((round(c.dxf.center.x, 3), round(c.dxf.center.y * sign, 3), round(c.dxf.radius, 3)) for c in msp.query("CIRCLE"))
    check(circles == [(15, 57, 0.5), (20, 57, 0.5), (25, 57, 0.5), (30, 55, 0.5), (45, 30, 4)], f"{name} circles {circles}")
    # The body's top edge lies on the x axis, from x 0 to 60.
    top = [e for e in msp.query("LINE") if near(e.dxf.start.y, 0) and near(e.dxf.end.y, 0)
           and {round(e.dxf.start.x, 3), round(e.dxf.end.x, 3)} == {0, 60}]
    check(len(top) == 1, f"{name} top edge")
    if inverted:
        check_inside(msp, name, -60, 0)
    else:
        check_inside(msp, name, 0, 60)


def main():
    folder = sys.argv[1]
    check_r14(folder)
    check_r12(folder, "fixture_r12.dxf", True)
    check_r12(folder, "fixture_r12_as_drawn.dxf", False)
    for f in failures:
        print("FAILED:", f)
    if failures:
        return 1
    print("ezdxf", ezdxf.__version__, "read every file as drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
