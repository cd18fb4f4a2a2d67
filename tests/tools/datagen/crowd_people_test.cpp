// The people and the podium set are boxes whose faces the game draws only from outside: every triangle runs
// clockwise seen from the side its normal points to, as the road does from above, so that the far faces are
// culled and the near ones shown (inside out, a podium step shows only its floor, under the road).

#include "crowds/crowd_people.h"
#include "render_files/model_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <variant>

namespace
{
using namespace RenderFiles;

/// The triangles of the model whose edges' cross product points along their vertices' normal.
size_t InsideOutTriangles(const sModelRecord& model, size_t& triangles)
{
    size_t wrong = 0;
    for (const sRenderableRecord& r : model.mRenderables)
        if (const auto* g = std::get_if<sGeomRenderable>(&r))
        {
            const sVertexDataRecord& data = model.mVertexData[g->mDraw.mVertexData];
            const size_t first = g->mDraw.mStreamOffset / CrowdPeople::kVertexStride;
            for (uint32_t k = 0; k < g->mDraw.mIndexCount; k += 3)
            {
                Vector3 p[3], normal;
                for (int c = 0; c < 3; ++c)
                {
                    const uint8_t* v = &data.mVertices[(first + data.mIndices[g->mDraw.mFirstIndex + k + c]) *
                                                       CrowdPeople::kVertexStride];
                    std::memcpy(&p[c], v, 12);
                    if (c == 0)
                        std::memcpy(&normal, v + 12, 12);
                }
                Vector3 cross = p[1] - p[0];
                cross.Cross(p[2] - p[0]);
                wrong += cross.x * normal.x + cross.y * normal.y + cross.z * normal.z >= 0.0f;
                ++triangles;
            }
        }
    return wrong;
}

TEST(CrowdPeople, ThePeopleTheirGearAndThePodiumFaceOutwards)
{
    const uint32_t everyone = (1u << CrowdPeople::kPartCount) - 1u;
    const struct
    {
        const char* mName;
        sModelRecord mModel;
    } models[] = {
        {"people", CrowdPeople::BuildPeopleModel(everyone, 0, "crowd_skinned")},
        {"crew with a generator",
         CrowdPeople::BuildCrewModel(everyone, CrowdPeople::eCrewGear::Generator, 1.0f, "crowd_gpu_skinned")},
        {"podium", CrowdPeople::BuildPodiumModel("crowd_gpu_skinned")},
    };
    for (const auto& m : models)
    {
        size_t triangles = 0;
        EXPECT_EQ(InsideOutTriangles(m.mModel, triangles), 0u) << m.mName;
        EXPECT_GT(triangles, 0u) << m.mName;
    }
}
} // namespace
