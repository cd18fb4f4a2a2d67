#pragma once
// The node tree of a track's moving assets: named nodes, each with a frame relative to its parent, some of
// them paths (splines) that assets drive along. Nodes are found by the CRC-32 of their name, depth first,
// children in order; the first match wins.
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cAnimatedNodeSpline;

/// The key a node is found by: the CRC-32 of its name (start 0xFFFFFFFF, no final inversion).
uint32_t NodeNameKey(const char* name);

class cAnimatedNode
{
public:
    cAnimatedNode(std::string name, const Matrix43& local);
    virtual ~cAnimatedNode();
    cAnimatedNode(const cAnimatedNode&) = delete;
    cAnimatedNode& operator=(const cAnimatedNode&) = delete;

    const std::string& Name() const { return mName; }
    uint32_t Key() const { return mKey; }
    const Matrix43& Local() const { return mLocal; }
    /// The frame in world axes: the local frame applied first, then the parent's.
    const Matrix43& Transform() const { return mWorld; }

    /// Takes the child; its world frame follows this node's.
    cAnimatedNode& AddChild(std::unique_ptr<cAnimatedNode> child);
    size_t ChildCount() const { return mChildren.size(); }
    cAnimatedNode& Child(size_t i) const { return *mChildren[i]; }
    void ReserveChildren(size_t count) { mChildren.reserve(count); }

    /// This node or the first below it, depth first, whose key matches; null when none does.
    const cAnimatedNode* Find(uint32_t key) const;

    virtual cAnimatedNodeSpline* AsSpline() { return nullptr; }
    virtual const cAnimatedNodeSpline* AsSpline() const { return nullptr; }

protected:
    /// The parent's world frame is set: this node's and its children's follow.
    virtual void PlaceUnder(const Matrix43& parent);

private:
    std::string mName;
    uint32_t mKey;
    Matrix43 mLocal;
    Matrix43 mWorld;
    std::vector<std::unique_ptr<cAnimatedNode>> mChildren;
};

/// A path through points given in the node's frame, closed into a loop or open (then driven to its end and
/// back). Distances are metres along the path.
class cAnimatedNodeSpline : public cAnimatedNode
{
public:
    /// At least two points; a closed path also runs from the last point back to the first.
    cAnimatedNodeSpline(std::string name, const Matrix43& local, std::vector<Vector3> points, bool closed, float speed);

    cAnimatedNodeSpline* AsSpline() override { return this; }
    const cAnimatedNodeSpline* AsSpline() const override { return this; }

    /// Metres per second that an asset on it drives at.
    float Speed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed; }
    bool Closed() const { return mClosed; }
    /// Metres: once round a closed path, end to end of an open one.
    double Length() const { return mLength; }
    size_t PointCount() const { return mPoints.size(); }

    /// The world position at a distance along the path, clamped to the path's ends.
    Vector3 PositionAt(double distance) const;
    /// A distance made to lie on the path: wrapped round a loop, clamped on an open path.
    double OnPath(double distance) const;

protected:
    void PlaceUnder(const Matrix43& parent) override;

private:
    std::vector<Vector3> mPoints;      ///< The node's frame
    std::vector<Vector3> mWorldPoints; ///< The same points in world axes
    std::vector<double> mDistance;     ///< Metres from the first point to each point (and, closed, back to it)
    double mLength = 0.0;
    bool mClosed;
    float mSpeed;
};

/// The top of a tree: a node named "root" at the world's origin.
class cNodeRoot : public cAnimatedNode
{
public:
    cNodeRoot();
    /// Makes room for count nodes below the root.
    void Prepare(size_t count) { ReserveChildren(count); }
    const cAnimatedNodeSpline* FindSpline(uint32_t key) const;
    const cAnimatedNodeSpline* FindSpline(const char* name) const { return FindSpline(NodeNameKey(name)); }
};
