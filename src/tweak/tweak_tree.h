#pragma once
// The tree of tweak paths whose leaves are TweakNodes: the model a remote tool browses. Tweak variables
// enter their node when constructed; other code registers nodes for plain values here. Every
// registration creates the tree and the missing directories on demand and replaces any leaf already at
// the path (the old leaf is deleted).
#include "tweak/tweak_node.h"

#include <initializer_list>
#include <string_view>

namespace TweakVar
{

/// Path components are split at "/" and "\", "." is dropped and ".." removes the previous component.
inline constexpr int kMaxPathComponents = 16;

FloatTweakNode* RegisterFloat(std::string_view path, float* value, float min, float max);
IntTweakNode* RegisterInt(std::string_view path, int* value, int min, int max);
UIntTweakNode* RegisterUInt(std::string_view path, unsigned int* value, int min, int max);
BoolTweakNode* RegisterBool(std::string_view path, bool* value);
EnumTweakNode* RegisterEnum(std::string_view path, int32_t* value, const char* const* names, uint32_t allowed);
FloatListTweakNode* RegisterFloatList(std::string_view path, float* values, int* count, int capacity, float min,
                                      float max);
StringTweakNode* RegisterString(std::string_view path, char* buffer, size_t capacity);
ConstStringTweakNode* RegisterConstString(std::string_view path, std::string text);
/// A curve of count equally spaced values. With ranges, also float nodes path + "_xrange" on *xRange
/// and path + "_frange" on *fRange.
FloatListTweakNode* RegisterBinCurve(std::string_view path, float* values, int* count, int capacity, float min,
                                     float max, float* xRange = nullptr, float* fRange = nullptr);
/// Float nodes path + "_r", "_g", "_b" and a meta node of kind "color".
void RegisterColour(std::string_view path, float* red, float* green, float* blue, float min = 0.0f, float max = 1.0f);
/// The meta node beside path: a + ":" + b + ":" + kind + ":" and each item quoted.
ConstStringTweakNode* RegisterMeta(std::string_view path, std::string_view a, std::string_view b, std::string_view kind,
                                   std::initializer_list<std::string_view> items);
void RegisterAction(std::string_view path);
BoolTweakNode* RegisterBoolAction(std::string_view path, bool* value);
/// Attaches a ready-made node (the tree takes ownership); null when the path is unusable.
TweakNode* RegisterNode(std::string_view path, TweakNode* node);

/// Deletes the leaf at path, then the path's directories that are left empty.
void Unregister(std::string_view path);
/// As Unregister, but only when the leaf at path is node (a later registration may have replaced it).
void UnregisterIfLeaf(std::string_view path, const TweakNode* node);
void UnregisterColour(std::string_view path);
void UnregisterBinCurve(std::string_view path);
void UnregisterAction(std::string_view path);

bool Exists(std::string_view path);
/// The leaf at path, or null.
TweakNode* FindNode(std::string_view path);

/// The path of a meta node: the parent directory of path, "@" and its last component.
std::string MetaPath(std::string_view path);

/// Marks the directory read-only for remote tools (a meta node of kind "readonly").
void MarkReadOnlyDirectory(std::string_view directory, std::string_view boolName);

void DestroyTweakTree();

/// Reports the directory at path to reply: each child directory, then each leaf. False when no such
/// directory exists.
bool ListDirectory(NServer::TweakInterface& reply, std::string_view path);

} // namespace TweakVar
