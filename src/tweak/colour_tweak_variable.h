#pragma once
// Colours of three floats (red, green, blue) that the drawing code reads directly. They are set through
// their tree nodes (path + "_r", "_g", "_b") and tuning-file entries, not from a settings text.
#include "tweak/tweak_variable.h"

#include <string>

class GenericColourTweakVariable : public TweakVariable
{
public:
    GenericColourTweakVariable(const char* name, float* rgb, float min, float max);
    ~GenericColourTweakVariable() override;

    const float* Rgb() const { return mRgb; }
    /// Stores value into component 'r', 'g' or 'b'; any other letter does nothing.
    virtual void SetComponent(char letter, float value) = 0;

    void FormatValue(std::string& out) const override;
    void Parse(float, const char*, const char*) override {}

protected:
    float* mRgb;
};

class ColourTweakVariable : public GenericColourTweakVariable
{
public:
    ColourTweakVariable(const char* name, float* rgb, float min = 0.0f, float max = 1.0f)
        : GenericColourTweakVariable(name, rgb, min, max)
    {
    }
    void SetComponent(char letter, float value) override;
};

class ARGBTweakVariable : public ColourTweakVariable
{
public:
    using ColourTweakVariable::ColourTweakVariable;
};
