// The few D3DX maths functions the GUI library's Direct3D 9 renderer calls, so the plug-in does not
// import d3dx9_43.dll: a Windows without the DirectX 9 runtime added has no such DLL and would refuse
// the plug-in. Row vectors times matrices, as in D3DX.
#include <d3dx9.h>

#include <cmath>

namespace {

// Every one of the 16 elements is written, ones on the diagonal.
D3DXMATRIX identity() {
    D3DXMATRIX m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = r == c ? 1.0f : 0.0f;
    return m;
}

// Row-by-column product into a local result: a's row r and b's column c give out[r][c].
D3DXMATRIX product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

// With row vectors the offset sits in the bottom row and is added to a point whose fourth
// coordinate is 1.
D3DXMATRIX translation(float x, float y, float z) {
    D3DXMATRIX m = identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// The quaternion's rotation in row-vector form; the identity quaternion (0,0,0,1) leaves every
// off-diagonal term 0 and the diagonal 1.
D3DXMATRIX rotation(const D3DXQUATERNION& q) {
    D3DXMATRIX m = identity();
    m.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    m.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
    m.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
    m.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
    m.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    m.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
    m.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
    m.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
    m.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return m;
}

D3DXVECTOR3 sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DXVECTOR3 normal(const D3DXVECTOR3& v) {
    const float length = std::sqrt(dot(v, v));
    // A zero vector comes back as zero instead of being divided by a zero length.
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

// world * view * projection, a missing one counting as the identity.
D3DXMATRIX chain(const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
    // Row vectors pass through world first, then view, then projection, so the products run left
    // to right in that order.
    D3DXMATRIX m = world ? *world : identity();
    if (view) m = product(m, *view);
    if (projection) m = product(m, *projection);
    return m;
}

D3DXVECTOR3 transformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
    // A fourth coordinate of 0 skips the perspective divide and returns x, y and z as they are.
    if (out[3] == 0.0f) return {out[0], out[1], out[2]};
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// Inverse by cofactors; false for a singular matrix.
bool invert(const D3DXMATRIX& in, D3DXMATRIX& out) {
    const float* a = &in.m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The determinant expands along the first row with the cofactors already computed; only an
    // exact 0 counts as singular.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0f) return false;
    float* o = &out.m[0][0];
    // The cofactors are stored transposed (the adjugate), so dividing each by the determinant
    // gives the inverse.
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return true;
}

}  // namespace

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
    *out = product(*m1, *m2);  // out may be m1 or m2
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                                      const D3DXVECTOR3* up) {
    // The z axis points from the target back to the eye and x is up crossed with it; y needs no
    // normalising, being the cross of two perpendicular unit vectors, and an up parallel to z
    // makes x and y zero.
    const D3DXVECTOR3 z = normal(sub(*eye, *at));
    const D3DXVECTOR3 x = normal(cross(*up, z));
    const D3DXVECTOR3 y = cross(z, x);
    D3DXMATRIX m = identity();
    const D3DXVECTOR3 axes[3] = {x, y, z};
    // The axes fill the columns and the bottom row moves the eye to the origin: eye (0,0,5),
    // target at the origin and up (0,1,0) give axes x (1,0,0), y (0,1,0), z (0,0,1) and a bottom
    // row 0, 0, -5.
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = axes[c].x;
        m.m[1][c] = axes[c].y;
        m.m[2][c] = axes[c].z;
        m.m[3][c] = -dot(axes[c], *eye);
    }
    *out = m;
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf) {
    D3DXMATRIX m = identity();
    // yScale is the cotangent of half the vertical angle, so a fovy of pi/2 gives 1; x is narrowed
    // by the aspect ratio.
    const float yScale = 1.0f / std::tan(fovy / 2.0f);
    m.m[0][0] = yScale / aspect;
    m.m[1][1] = yScale;
    // After the divide by w, which m[2][3] = -1 sets to -z, view depth -zn maps to 0 and -zf maps
    // to 1.
    m.m[2][2] = zf / (zn - zf);
    m.m[2][3] = -1.0f;
    m.m[3][2] = zn * zf / (zn - zf);
    m.m[3][3] = 0.0f;
    *out = m;
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                            const D3DXQUATERNION* scalingRotation, const D3DXVECTOR3* scaling,
                                            const D3DXVECTOR3* rotationCenter, const D3DXQUATERNION* rotationQ,
                                            const D3DXVECTOR3* translationV) {
    D3DXMATRIX m = identity();
    // Scaling, and with it its centre and rotation, applies only when a scaling vector is given:
    // scale (2,2,2) about (1,0,0) keeps (1,0,0) and sends (2,0,0) to (3,0,0).
    if (scaling) {
        const D3DXVECTOR3 c = scalingCenter ? *scalingCenter : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        D3DXMATRIX s = identity();
        s.m[0][0] = scaling->x;
        s.m[1][1] = scaling->y;
        s.m[2][2] = scaling->z;
        if (scalingRotation) {
            const D3DXMATRIX r = rotation(*scalingRotation);
            D3DXMATRIX rInverse;
            // The point is turned by the inverse rotation, scaled, then turned back, so the scale
            // runs along the rotated axes; if the inversion fails, the plain axis scale stays.
            if (invert(r, rInverse)) s = product(product(rInverse, s), r);
        }
        m = product(product(translation(-c.x, -c.y, -c.z), s), translation(c.x, c.y, c.z));
    }
    if (rotationQ) {
        const D3DXVECTOR3 c = rotationCenter ? *rotationCenter : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        // Row vectors take the left factor first, so the rotation about its centre follows the
        // scale, and the translation comes last.
        m = product(m, product(product(translation(-c.x, -c.y, -c.z), rotation(*rotationQ)),
                               translation(c.x, c.y, c.z)));
    }
    if (translationV) m = product(m, translation(translationV->x, translationV->y, translationV->z));
    *out = m;
    return out;
}

D3DXVECTOR3* WINAPI D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                                    const D3DXMATRIX* projection, const D3DXMATRIX* view,
                                    const D3DXMATRIX* world) {
    D3DXVECTOR3 p = transformCoord(*v, chain(projection, view, world));
    if (viewport) {
        // Normalised x from -1 to 1 spans the viewport's width and y is flipped so +1 is the top:
        // X 0 and Width 800 put x 0 at 400. Without a viewport the result stays normalised.
        p.x = viewport->X + (1.0f + p.x) * viewport->Width / 2.0f;
        p.y = viewport->Y + (1.0f - p.y) * viewport->Height / 2.0f;
        p.z = viewport->MinZ + p.z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = p;
    return out;
}

D3DXVECTOR3* WINAPI D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                                      const D3DXMATRIX* projection, const D3DXMATRIX* view,
                                      const D3DXMATRIX* world) {
    D3DXMATRIX inverse;
    // A singular chain returns null and leaves out unwritten.
    if (!invert(chain(projection, view, world), inverse)) return nullptr;
    D3DXVECTOR3 p = *v;
    if (viewport) {
        // The mapping of D3DXVec3Project run backwards before the inverse chain: x 400 in a
        // viewport at X 0 of Width 800 gives 0.
        p.x = 2.0f * (p.x - viewport->X) / viewport->Width - 1.0f;
        p.y = 1.0f - 2.0f * (p.y - viewport->Y) / viewport->Height;
        p.z = (p.z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ);
    }
    *out = transformCoord(p, inverse);
    return out;
}

D3DXPLANE* WINAPI D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2,
                                      const D3DXVECTOR3* v3) {
    // The normal is (v2-v1)×(v3-v1) normalised and d is -n·v1, so n·p + d is 0 at each of the
    // three points; collinear points give a, b, c and d of 0.
    const D3DXVECTOR3 n = normal(cross(sub(*v2, *v1), sub(*v3, *v1)));
    out->a = n.x;
    out->b = n.y;
    out->c = n.z;
    out->d = -dot(n, *v1);
    return out;
}

D3DXVECTOR3* WINAPI D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* v1,
                                           const D3DXVECTOR3* v2) {
    const D3DXVECTOR3 n(plane->a, plane->b, plane->c);
    const D3DXVECTOR3 direction = sub(*v2, *v1);
    const float along = dot(n, direction);
    if (along == 0.0f) return nullptr;  // the line runs parallel to the plane
    // Solving n·(v1 + s·direction) + d = 0 gives s = -t, hence the minus below; the line is
    // unbounded, so the point may lie outside v1..v2. Plane z = 0 with v1 (0,0,2) and v2 (0,0,1):
    // along -1, t -2, point (0,0,0).
    const float t = (plane->d + dot(n, *v1)) / along;
    *out = D3DXVECTOR3(v1->x - t * direction.x, v1->y - t * direction.y, v1->z - t * direction.z);
    return out;
}
