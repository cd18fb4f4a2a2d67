#include "tweak/colour_tweak_variable.h"

#include "tweak/tweak_text.h"
#include "tweak/tweak_tree.h"

GenericColourTweakVariable::GenericColourTweakVariable(const char* name, float* rgb, float min, float max)
    : TweakVariable(name), mRgb(rgb)
{
    if (name)
        TweakVar::RegisterColour(name, &rgb[0], &rgb[1], &rgb[2], min, max);
}

GenericColourTweakVariable::~GenericColourTweakVariable()
{
    if (mName)
        TweakVar::UnregisterColour(mName);
}

void GenericColourTweakVariable::FormatValue(std::string& out) const
{
    out.clear();
    out += "(";
    TweakText::AppendFloat(out, mRgb[0]);
    out += ", ";
    TweakText::AppendFloat(out, mRgb[1]);
    out += ", ";
    TweakText::AppendFloat(out, mRgb[2]);
    out += ")";
}

void ColourTweakVariable::SetComponent(char letter, float value)
{
    switch (letter)
    {
    case 'r': mRgb[0] = value; break;
    case 'g': mRgb[1] = value; break;
    case 'b': mRgb[2] = value; break;
    default: break;
    }
}
