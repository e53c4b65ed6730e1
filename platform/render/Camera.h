#pragma once
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include <vector>

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic camera looking along +z. It shows the world box of half height `orthographicSize`
// (world units) around its position, in the viewport rectangle `rect` (fractions of the screen, lower-left
// origin); the screen outside every viewport stays black (letterboxing).
class Camera : public Component {
public:
    float orthographicSize = 5;
    bool orthographic = true; // the only projection; kept so scene code can state it
    Rect rect{0, 0, 1, 1};
    float depth = 0;                                  // cameras draw in increasing depth
    float nearClipPlane = -1000, farClipPlane = 1000; // distances along z from the camera
    int cullingMask = LayerMask::Everything;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The camera tagged "MainCamera" that is active (null when none).
    static Camera* main();
    // Active and enabled cameras, in drawing order.
    // Valid until the next call.
    static const std::vector<Camera*>& allCameras();

    // The viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;
    // World units per screen pixel.
    float worldPerPixel() const;

    // Screen pixels (lower-left origin) with z = distance from the camera → world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The world rectangle the camera shows.
    Rect worldRect() const;
    bool sees(int layer) const { return LayerMask::contains(cullingMask, layer < 0 ? 0 : layer); }

protected:
    void Awake() override;
};
