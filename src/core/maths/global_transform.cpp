#include "core/maths/global_transform.h"

namespace
{
Matrix43 gWorkingMatrix;
}

void SetGlobalTransform(const Matrix33& r, const Vector3& t)
{
    static_cast<Matrix33&>(gWorkingMatrix).Assign(r);
    gWorkingMatrix.mTranslation = t;
}

void SetWorkingMatrixRotation(const Matrix33& m)
{
    static_cast<Matrix33&>(gWorkingMatrix).Assign(m);
}

Vector3& TransformByGlobalMatrix(const Vector3& v, Vector3& out)
{
    return Matrix43TransformPoint(out, v, gWorkingMatrix);
}

const Matrix43& GlobalTransform()
{
    return gWorkingMatrix;
}
