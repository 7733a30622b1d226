#pragma once

// Something whose opacity can be faded (UI images, texts, canvas groups, renderers).
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};
