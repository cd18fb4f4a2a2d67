#include "race/moving_assets/node_tree.h"

#include "core/crc.h"

#include <algorithm>
#include <cmath>

uint32_t NodeNameKey(const char* name)
{
    return Crc32UpdateText(name, 0xFFFFFFFFu);
}

cAnimatedNode::cAnimatedNode(std::string name, const Matrix43& local)
    : mName(std::move(name)), mKey(NodeNameKey(mName.c_str())), mLocal(local), mWorld(local)
{
}

cAnimatedNode::~cAnimatedNode() = default;

cAnimatedNode& cAnimatedNode::AddChild(std::unique_ptr<cAnimatedNode> child)
{
    child->PlaceUnder(mWorld);
    mChildren.push_back(std::move(child));
    return *mChildren.back();
}

const cAnimatedNode* cAnimatedNode::Find(uint32_t key) const
{
    if (mKey == key)
        return this;
    for (const auto& child : mChildren)
        if (const cAnimatedNode* found = child->Find(key))
            return found;
    return nullptr;
}

void cAnimatedNode::PlaceUnder(const Matrix43& parent)
{
    Matrix43Multiply(mWorld, mLocal, parent);
    for (const auto& child : mChildren)
        child->PlaceUnder(mWorld);
}

cAnimatedNodeSpline::cAnimatedNodeSpline(std::string name, const Matrix43& local, std::vector<Vector3> points,
                                         bool closed, float speed)
    : cAnimatedNode(std::move(name), local), mPoints(std::move(points)), mClosed(closed), mSpeed(speed)
{
    PlaceUnder(Matrix43::Identity);
}

void cAnimatedNodeSpline::PlaceUnder(const Matrix43& parent)
{
    cAnimatedNode::PlaceUnder(parent);
    mWorldPoints.resize(mPoints.size());
    for (size_t i = 0; i < mPoints.size(); ++i)
        Matrix43TransformPoint(mWorldPoints[i], mPoints[i], Transform());
    // Closed, the last entry is the way back to the first point.
    const size_t ends = mClosed ? mWorldPoints.size() + 1 : mWorldPoints.size();
    mDistance.assign(ends, 0.0);
    for (size_t i = 1; i < ends; ++i)
    {
        Vector3 step;
        Vec3Sub(step, mWorldPoints[i % mWorldPoints.size()], mWorldPoints[i - 1]);
        mDistance[i] = mDistance[i - 1] + double(Vector3Length(step));
    }
    mLength = mDistance.empty() ? 0.0 : mDistance.back();
}

double cAnimatedNodeSpline::OnPath(double distance) const
{
    if (mLength <= 0.0)
        return 0.0;
    if (!mClosed)
        return std::clamp(distance, 0.0, mLength);
    const double wrapped = std::fmod(distance, mLength);
    return wrapped < 0.0 ? wrapped + mLength : wrapped;
}

Vector3 cAnimatedNodeSpline::PositionAt(double distance) const
{
    if (mWorldPoints.empty())
        return Transform().Translation();
    const double at = OnPath(distance);
    // The segment whose far end is the first at or beyond the distance.
    const auto far = std::lower_bound(mDistance.begin() + 1, mDistance.end(), at);
    const size_t b = far == mDistance.end() ? mDistance.size() - 1 : size_t(far - mDistance.begin());
    const size_t a = b - 1;
    const double span = mDistance[b] - mDistance[a];
    const float t = span > 0.0 ? float((at - mDistance[a]) / span) : 0.0f;
    const Vector3& p = mWorldPoints[a];
    const Vector3& q = mWorldPoints[b % mWorldPoints.size()];
    return p + (q - p) * t;
}

cNodeRoot::cNodeRoot() : cAnimatedNode("root", Matrix43::Identity) {}

const cAnimatedNodeSpline* cNodeRoot::FindSpline(uint32_t key) const
{
    const cAnimatedNode* node = Find(key);
    return node ? node->AsSpline() : nullptr;
}
