#pragma once

// The composition tools' pictures, each named once. From these lists come
// ToolArtwork's enums and resource names, the pictures the artwork generator
// paints, and the files the build embeds (CMake reads the X(...) lines).
#define VXG_CAR_SHAPE_ARTWORK(X) \
    X(Tire0Diag)                 \
    X(Tire1Diag)                 \
    X(CarTireDiag)               \
    X(Tire1OBD)                  \
    X(Tire2OBD)                  \
    X(CarOBD)                    \
    X(CarDoor)                   \
    X(Door1DiagSW)               \
    X(Door1Diag)                 \
    X(ParkAssist4)               \
    X(ParkAssist3)               \
    X(ParkAssist2)               \
    X(ParkAssist1)               \
    X(CarParkAssist)

#define VXG_MAIN_PAGE_ARTWORK(X) \
    X(Balloon)                   \
    X(Shadow)                    \
    X(RectTop)                   \
    X(RectLeft)                  \
    X(RectRight)
