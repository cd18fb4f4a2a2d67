#pragma once
// Tweak variables: named, typed, ranged values that the settings file, the command line, tuning files and
// the debug console set from text. Game code reads a variable's value directly every time it needs it.
//
// A declaration is one line; the concrete kinds live in the headers that "tweak/tweak.h" gathers:
//
//     static FloatTweakVariable gMinZoom(2.0f, "camera/heli/minzoom", 0.5f, 20.0f);
//
// A family of variables is a struct beside the code that reads it, declared exactly once:
//
//     struct sHeliCameraTweaks
//     {
//         FloatTweakVariable mMinZoom{2.0f, "camera/heli/minzoom", 0.5f, 20.0f};  ///< Metres
//         FloatTweakVariable mMaxZoom{9.0f, "camera/heli/maxzoom", 0.5f, 50.0f};  ///< Metres
//         IntTweakVariable   mShake{3, "camera/heli/shake", 0, 10};
//         BoolTweakVariable  mFollow{true, "camera/heli/follow"};
//     };
//     static sHeliCameraTweaks gHeliCamera;   // in the .cpp that reads it
//
//     float zoom = gHeliCamera.mMinZoom.Value();
//
// Variables register during static initialisation; the table is made on first use, so the order of
// static constructors does not matter. An initialiser must not read another file's variable. A variable
// made at run time leaves the table (and the tweak tree) when it is destroyed.
#include <cstdint>
#include <string>
#include <string_view>

/// The annotation types of a value text ("#! k ca low high"); their weights are all 0 in this game.
enum class eTweakAnnotation : uint8_t
{
    None = 0, ///< "n"
    Ca = 1,
    Bt = 2,
    Th = 3,
    Tr = 4,
};

/// Base of every kind of tweak variable.
class TweakVariable
{
public:
    static constexpr uint16_t kFlagLocked = 1; ///< Set by the command line; text no longer changes the value
    static constexpr uint16_t kFlagSave = 2;   ///< Written by the console's "save"

    /// Registers the variable under name (when not null). The text is not copied: it must outlive the
    /// variable (a literal, or a text from TweakVar::KeepName).
    explicit TweakVariable(const char* name);
    virtual ~TweakVariable();
    TweakVariable(const TweakVariable&) = delete;
    TweakVariable& operator=(const TweakVariable&) = delete;

    const char* Name() const { return mName; }

    /// The current value as the settings file writes it.
    virtual void FormatValue(std::string& out) const = 0;
    /// The range or the allowed values; empty for kinds that have none.
    virtual void FormatRange(std::string& out) const;
    /// The low and high values of the last annotation read; empty for kinds that have none.
    virtual void FormatAnnotation(std::string& low, std::string& high) const;
    /// Sets the value from text. low == high (the same pointer) when the text had no annotation.
    virtual void Parse(float weight, const char* low, const char* high) = 0;
    /// Adds deltas to the annotation's values and sets the value blended from them.
    virtual void Blend(float weight, const char* lowDelta, const char* highDelta);

    /// Applies a value text as the settings file does: ignored when locked; reads an optional "#!"
    /// annotation; sets the save flag when asked.
    void SetFromText(const char* text, bool markSave = false);
    void AdjustFromText(const char* lowDelta, const char* highDelta, bool markSave = false);
    /// Applies the annotation's values again with the current weight of its type.
    void Reblend();

    bool IsLocked() const { return (mFlags & kFlagLocked) != 0; }
    bool IsMarkedForSave() const { return (mFlags & kFlagSave) != 0; }
    void Lock() { mFlags |= kFlagLocked; }
    void MarkForSave() { mFlags |= kFlagSave; }

    char AnnotationKind() const { return mAnnotationKind; }
    eTweakAnnotation AnnotationType() const { return mAnnotationType; }

protected:
    const char* mName;
    uint16_t mFlags = 0;
    char mAnnotationKind = 0;
    eTweakAnnotation mAnnotationType = eTweakAnnotation::None;

private:
    friend class cTweakVariableTable;
    uint32_t mTableIndex = UINT32_MAX; ///< Slot in the table; UINT32_MAX when not registered
};

/// The variable registered under path, compared without regard to case, or null.
TweakVariable* FindTweakVariable(std::string_view path);

float TweakAnnotationWeight(eTweakAnnotation type);
const char* TweakAnnotationTypeName(eTweakAnnotation type);

namespace TweakVar
{

/// Maximum number of variables; further registrations are refused with a debug line.
inline constexpr uint32_t kMaxVariables = 35000;

/// Number of registered variables, and the variable at an index (table order: sorted by name after a
/// lookup, otherwise partly in registration order). Walkers must not register or destroy variables.
uint32_t VariableCount();
TweakVariable* VariableAt(uint32_t index);

/// The first name that two registered variables share (compared as paths are), or null when every name
/// is registered once. A second variable under a name is never the one that a setting reaches.
const char* FindNameRegisteredTwice();

/// A copy of name that lives until the process ends; equal names share one copy. For variables whose
/// paths are built at run time.
const char* KeepName(std::string_view name);

/// Case-insensitive comparison of two paths, code point by code point.
int ComparePaths(std::string_view a, std::string_view b);
/// The same for a path and a terminated name, or two terminated names, without measuring them first.
int ComparePathToName(std::string_view key, const char* name);
int CompareNames(const char* a, const char* b);

} // namespace TweakVar
