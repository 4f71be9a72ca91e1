#pragma once
// How the document's millimetre plane maps onto the canvas, and the view's colour scheme.

#include <vector>

#include "canvas/input_events.h"
#include "common/alpha_color.h"
#include "common/geometry_types.h"

namespace hw {

// The view's colours and pen sizes, in this order; set anew when the background mode changes.
struct TStrokeDefs {
    TAlphaColor RulerColor = 0xFFFFA500;
    TAlphaColor RulerTextColor = 0xFFFFFFFF;
    TAlphaColor SelectionColor = 0xFFFF5500;
    float SelectionThickness = 2.0f;
    float DotRadius = 0.45f;
    float RulerThickness = 1.0f;
    TAlphaColor RulerPathColor = 0xFF0000FF;
    TAlphaColor OffsetTempColor = 0xFFFF00FF;
};

struct TViewState {
    TPointF FScale{10, 10};  // pixels per millimetre, both components equal
    TPointF FOffset{0, 0};   // screen position of the world origin
    bool FShowGrid = true;
    bool FIsBlackBackgroundMode = true;
    TPointF FLastMousePos;
    TPointF FFirstMousePos;
    TPointF FOriginalOffset;
    bool FIsScreenDragging = false;
    bool FIsMouseDown = false;
    TShiftState FLastShiftState;
    bool FStickyExists = false;
    TPointF FStickyPoint;
    bool FShowRuler = false;
    TPointF FRulerRealSt;
    int FRequireSnapshotRotate = 0;
    int FRequireSnapshotScale = 0;
    int FSelectionCount = 0;
    TRectF FSelectedBoundary;

    // The canvas (`pbox`) size in pixels.
    float canvasWidth = 800;
    float canvasHeight = 600;

    TStrokeDefs FStrokeDefs;
    TAlphaColor backgroundColor = 0xFF000000;
    TAlphaColor rulerBackgroundColor = 0xFF303030;
    TAlphaColor gridColor = 0xFFFFFFFF;
    TAlphaColor FHandleColor = 0xFFFFFFFF;
    TAlphaColor FColor_Drawing = 0xFF00FFFF;
    TAlphaColor FColor_Centerline = 0xFFFFC0CB;
    TAlphaColor FColor_StitchingHole = 0xFFFFFFFF;
    TAlphaColor FMandalaSectionColor = 0xFFFFFFFF;
    TAlphaColor FMandalaSectionColor2 = 0xFFFF0000;
};

}  // namespace hw
