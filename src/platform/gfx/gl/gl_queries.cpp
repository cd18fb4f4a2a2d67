#include "platform/gfx/gl/gl_device_impl.h"

#include <cstring>

namespace Gfx::Gl
{

// Timestamps come from query objects; OpenGL has no disjoint or frequency query: its timestamps are always in
// nanoseconds and a jump of the clock is not reported, so those two answer at once with fixed values.

bool cGlDevice::IsQuerySupported(eQueryType type) const
{
    switch (type)
    {
    case eQueryType::Occlusion: return true;
    case eQueryType::Timestamp:
    case eQueryType::TimestampDisjoint:
    case eQueryType::TimestampFrequency: return mTimestampBits > 0;
    default: return false;
    }
}

GLuint cGlDevice::EnsureQuery(cQuery& q)
{
    sNative& n = q.Native();
    if (Renew(n))
        q.mState = cQuery::eState::Idle;
    if (!n.mNames[0])
        glGenQueries(1, &n.mNames[0]);
    return n.mNames[0];
}

void cGlDevice::IssueQuery(cQuery& query, eQueryIssue issue)
{
    if (mLost)
        return;
    DrainDeletes();
    switch (query.Type())
    {
    case eQueryType::Occlusion: {
        const GLuint name = EnsureQuery(query);
        if (issue == eQueryIssue::Begin)
        {
            // One occlusion query counts at a time; a second begin restarts it.
            if (mActiveOcclusion)
                glEndQuery(GL_SAMPLES_PASSED);
            glBeginQuery(GL_SAMPLES_PASSED, name);
            mActiveOcclusion = name;
            query.mState = cQuery::eState::Building;
        }
        else if (query.mState == cQuery::eState::Building && mActiveOcclusion == name)
        {
            glEndQuery(GL_SAMPLES_PASSED);
            mActiveOcclusion = 0;
            query.mState = cQuery::eState::Issued;
        }
        else
            query.mState = cQuery::eState::Idle;
        break;
    }
    case eQueryType::Timestamp:
        if (issue == eQueryIssue::End)
        {
            glQueryCounter(EnsureQuery(query), GL_TIMESTAMP);
            query.mState = cQuery::eState::Issued;
        }
        break;
    case eQueryType::TimestampFrequency:
    case eQueryType::TimestampDisjoint:
        query.mState = issue == eQueryIssue::Begin ? cQuery::eState::Building : cQuery::eState::Issued;
        query.mValue = query.Type() == eQueryType::TimestampFrequency ? 1000000000u : 0;
        break;
    default: break;
    }
}

eQueryResult cGlDevice::QueryData(cQuery& query, void* data, uint32_t bytes, bool flush)
{
    if (data && bytes < query.DataSize())
        return eQueryResult::Failed;
    const sNative& n = query.Native();
    const bool native = query.Type() == eQueryType::Occlusion || query.Type() == eQueryType::Timestamp;
    if (query.mState != cQuery::eState::Issued || (native && (n.mGeneration != mGeneration.load() || !n.mNames[0])))
        return eQueryResult::Failed;
    if (native)
    {
        if (flush)
            glFlush();
        GLint available = 0;
        glGetQueryObjectiv(n.mNames[0], GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available)
            return eQueryResult::NotReady;
        GLuint64 value = 0;
        glGetQueryObjectui64v(n.mNames[0], GL_QUERY_RESULT, &value);
        query.mValue = value;
    }
    if (data)
    {
        if (query.DataSize() == 8)
            std::memcpy(data, &query.mValue, 8);
        else
        {
            const uint32_t value = uint32_t(query.mValue);
            std::memcpy(data, &value, 4);
        }
    }
    return eQueryResult::Ready;
}

} // namespace Gfx::Gl
