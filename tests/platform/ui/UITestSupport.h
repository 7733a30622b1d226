/*
 * Gives UI tests a screen of known size, scripted input and ways to measure what was drawn. SetUp
 * adds the modules to the engine, DrawOnce collects one draw into a list of its own, and the two
 * area functions turn such a list into pixels². TriangleArea counts overlapping triangles again,
 * while CoveredArea counts each sample point at most once.
 */
#pragma once
// A headless engine with the UI and scripted input modules, on a 1920x1080 screen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIModule.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

class UIFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The screen size is static, so it is saved before SetScreen overwrites it and put back in
        // TearDown.
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        SetScreen(1920, 1080);
        ui = engine->AddModule(std::make_unique<UIModule>());
        input = engine->AddModule(InputModule::Create(true));
        script = input->scripted();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::width = savedW_;
        Screen::height = savedH_;
        DrawList2D::Main().Clear();
    }
    static void SetScreen(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }
    // Triangles of one UI draw.
    DrawList2D DrawOnce() {
        DrawList2D list;
        ui->Draw(list);
        return list;
    }

    // Borrowed pointers: the modules are handed to the engine in SetUp.
    UIModule* ui = nullptr;
    InputModule* input = nullptr;
    ScriptedInputBackend* script = nullptr;

private:
    int savedW_ = 0, savedH_ = 0;
};

// Total area of a draw list's triangles, pixels².
inline double TriangleArea(const DrawList2D& list) {
    double area = 0;
    const auto& v = list.vertices();
    // Each three vertices form a triangle. Corners (0,0), (4,0), (0,3) give |4 * 3 - 0 * 0| * 0.5
    // = 6, whichever way they wind.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vector2 a = v[i].pos, b = v[i + 1].pos, c = v[i + 2].pos;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return area;
}

// Area of the triangles that lies inside a box, estimated on a grid of sample points (pixels²).
inline double CoveredArea(const DrawList2D& list, const Rect& box, int steps = 200) {
    const auto& v = list.vertices();
    auto inside = [](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
        auto cross = [](Vector2 o, Vector2 x, Vector2 y) {
            return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x);
        };
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // A point is outside only if the signs differ, so both windings work and points on an edge
        // count as inside.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
    int hits = 0;
    for (int iy = 0; iy < steps; ++iy)
        for (int ix = 0; ix < steps; ++ix) {
            // Samples cell centres. A 100x100 box at 200 steps has points 0.5 pixels apart, each
            // worth 0.25 pixels².
            Vector2 p(box.x + (ix + 0.5f) * box.width / steps, box.y + (iy + 0.5f) * box.height / steps);
            for (size_t i = 0; i + 2 < v.size(); i += 3)
                if (inside(p, v[i].pos, v[i + 1].pos, v[i + 2].pos)) {
                    ++hits;
                    break;
                }
        }
    return static_cast<double>(hits) / (steps * steps) * box.width * box.height;
}
