#pragma once

// The numbers of a recolour, as the dialog and vxgtool recolor take them.
// Hue shift in degrees, saturation and lightness in percent of what the
// colour has (100 leaves it), optionally only for hues near a centre.
struct RecolourSettings {
    static constexpr double HueMin = -180;
    static constexpr double HueMax = 180;
    static constexpr double PercentMin = 0;
    static constexpr double PercentMax = 400;
    static constexpr double WidthMin = 0;
    static constexpr double WidthMax = 360;
    // Hues this many degrees beyond the range still take part of the change,
    // fading linearly to none, so the range leaves no hard seam in gradients.
    static constexpr double SoftEdge = 15;

    double hue = 0;
    double saturation = 100;
    double lightness = 100;
    bool restrictHue = false;
    double rangeCentre = 0;
    double rangeWidth = 60;
    // Colours without saturation have no hue to shift; only when this is set
    // does their lightness follow the lightness setting.
    bool greys = false;

    // Nothing can change whatever the colour.
    bool isIdentity() const { return hue == 0 && saturation == 100 && lightness == 100; }
};
