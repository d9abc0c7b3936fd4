// The plug-in's own D3DX maths against d3dx9_43.dll, called the way the GUI library's renderer calls
// them: its view matrix, a rotated geometry buffer, and a mouse point taken back through both.
#include <d3dx9.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Multiply = D3DXMATRIX*(WINAPI*)(D3DXMATRIX*, const D3DXMATRIX*, const D3DXMATRIX*);
using LookAt = D3DXMATRIX*(WINAPI*)(D3DXMATRIX*, const D3DXVECTOR3*, const D3DXVECTOR3*, const D3DXVECTOR3*);
using Perspective = D3DXMATRIX*(WINAPI*)(D3DXMATRIX*, FLOAT, FLOAT, FLOAT, FLOAT);
using Transformation = D3DXMATRIX*(WINAPI*)(D3DXMATRIX*, const D3DXVECTOR3*, const D3DXQUATERNION*,
                                            const D3DXVECTOR3*, const D3DXVECTOR3*, const D3DXQUATERNION*,
                                            const D3DXVECTOR3*);
using Project = D3DXVECTOR3*(WINAPI*)(D3DXVECTOR3*, const D3DXVECTOR3*, const D3DVIEWPORT9*, const D3DXMATRIX*,
                                      const D3DXMATRIX*, const D3DXMATRIX*);
using PlaneFromPoints = D3DXPLANE*(WINAPI*)(D3DXPLANE*, const D3DXVECTOR3*, const D3DXVECTOR3*,
                                            const D3DXVECTOR3*);
using PlaneIntersect = D3DXVECTOR3*(WINAPI*)(D3DXVECTOR3*, const D3DXPLANE*, const D3DXVECTOR3*,
                                             const D3DXVECTOR3*);

// One implementation of what the renderer does: ours (linked) or the DLL's (looked up).
struct Maths {
    Multiply multiply;
    LookAt lookAt;
    Perspective perspective;
    Transformation transformation;
    Project project;
    Project unproject;
    PlaneFromPoints planeFromPoints;
    PlaneIntersect planeIntersect;
};

Maths ours() {
    return {D3DXMatrixMultiply, D3DXMatrixLookAtRH, D3DXMatrixPerspectiveFovRH, D3DXMatrixTransformation,
            D3DXVec3Project, D3DXVec3Unproject, D3DXPlaneFromPoints, D3DXPlaneIntersectLine};
}

template <typename F>
F find(HMODULE dll, const char* name) {
    // GetProcAddress returns a FARPROC; the cast through void* turns it into the typed pointer,
    // which is null when the DLL lacks the name.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

Maths theDlls(HMODULE dll) {
    return {find<Multiply>(dll, "D3DXMatrixMultiply"), find<LookAt>(dll, "D3DXMatrixLookAtRH"),
            find<Perspective>(dll, "D3DXMatrixPerspectiveFovRH"),
            find<Transformation>(dll, "D3DXMatrixTransformation"), find<Project>(dll, "D3DXVec3Project"),
            find<Project>(dll, "D3DXVec3Unproject"), find<PlaneFromPoints>(dll, "D3DXPlaneFromPoints"),
            find<PlaneIntersect>(dll, "D3DXPlaneIntersectLine")};
}

// The render target's matrix for an area, as the renderer builds it (the result lands in its first
// argument, which is also the look-at matrix).
D3DXMATRIX view(const Maths& m, float w, float h, float& distance) {
    // The width cancels out here: w * 0.5 / (w / h * k) is h * 0.5 / k, so for 1280x800 and
    // 300x800 alike the distance is 400 / 0.267949… ≈ 1492.8.
    const float aspect = w / h;
    distance = w * 0.5f / (aspect * 0.267949192431123f);
    D3DXVECTOR3 eye(w * 0.5f, h * 0.5f, -distance), at(w * 0.5f, h * 0.5f, 1), up(0, -1, 0);
    D3DXMATRIX out, tmp;
    // The look-at result is written into `out` and then passed as the multiply's first input while
    // `out` is also its output, so this relies on multiply tolerating aliasing, which
    // MultiplyMayWriteOverItsInput checks for our version.
    m.multiply(&out, m.lookAt(&out, &eye, &at, &up),
               m.perspective(&tmp, 0.523598776f, aspect, distance * 0.5f, distance * 2.0f));
    return out;
}

struct Case {
    float width, height;
    D3DXVECTOR3 pivot, translation;
    D3DXQUATERNION rotation;
    float mouseX, mouseY;
};

struct Result {
    D3DXMATRIX view, geometry;
    D3DXVECTOR3 projected, mouse;
};

Result run(const Maths& m, const Case& c) {
    // Zero-initialised, so a `Result` compares field by field with no leftover garbage.
    Result r{};
    float distance = 0;
    r.view = view(m, c.width, c.height, distance);
    // Null scaling centre, scaling rotation and scaling give no scaling, leaving only the rotation
    // about the pivot followed by the translation.
    m.transformation(&r.geometry, nullptr, nullptr, nullptr, &c.pivot, &c.rotation, &c.translation);
    // Fields in order are X, Y, Width, Height, MinZ and MaxZ; the viewport covers the whole target
    // with depth 0 to 1.
    D3DVIEWPORT9 vp{0, 0, static_cast<DWORD>(c.width), static_cast<DWORD>(c.height), 0.0f, 1.0f};
    D3DXVECTOR3 in(0, 0, 0), p1, p2, p3;
    // The geometry's origin and its x and y unit points are projected to screen space; these three
    // points span the plane the geometry is drawn on.
    m.project(&p1, &in, &vp, &r.view, nullptr, &r.geometry);
    in = D3DXVECTOR3(1, 0, 0);
    m.project(&p2, &in, &vp, &r.view, nullptr, &r.geometry);
    in = D3DXVECTOR3(0, 1, 0);
    m.project(&p3, &in, &vp, &r.view, nullptr, &r.geometry);
    // Only the projected x unit point is kept for comparison; it already depends on view, geometry
    // and viewport together.
    r.projected = p2;
    D3DXPLANE plane;
    m.planeFromPoints(&plane, &p1, &p2, &p3);
    D3DXVECTOR3 t1, t2;
    in = D3DXVECTOR3(vp.Width * 0.5f, vp.Height * 0.5f, -distance);
    m.unproject(&t1, &in, &vp, &r.view, nullptr, &r.geometry);
    in = D3DXVECTOR3(c.mouseX, c.mouseY, 0);
    m.unproject(&t2, &in, &vp, &r.view, nullptr, &r.geometry);
    // Only x and y of this intersection are compared (n = 2 at the check below).
    m.planeIntersect(&r.mouse, &plane, &t1, &t2);
    return r;
}

void expectNear(const float* a, const float* b, int n, const char* what) {
    for (int i = 0; i < n; ++i) {
        // The tolerance is relative to the reference value: for b = 1000 it is 1e-4 * 1001 ≈ 0.1,
        // and for b = 0 it is 1e-4.
        const float tolerance = 1e-4f * (1.0f + std::fabs(b[i]));
        EXPECT_NEAR(a[i], b[i], tolerance) << what << "[" << i << "]";
    }
}

TEST(D3dxSubset, MatchesTheDirectXRuntime) {
    HMODULE dll = LoadLibraryA("d3dx9_43.dll");
    ASSERT_NE(dll, nullptr) << "d3dx9_43.dll is needed as the reference";
    const Maths reference = theDlls(dll);
    // Asserts that the last looked-up entry was found before any call goes through the table.
    ASSERT_NE(reference.planeIntersect, nullptr);
    // With sqrt(0.5) in z and w, the quaternion (0, 0, half, half) has unit length.
    const float half = std::sqrt(0.5f);
    const Case cases[] = {
        {1280, 800, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1}, 640, 400},              // a plain window
        {1280, 800, {100, 50, 0}, {20, 30, 0}, {0, 0, half, half}, 300, 200},  // turned a quarter about z
        {640, 480, {320, 240, 0}, {0, 0, 0}, {0.2f, 0.1f, 0.3f, 0.927f}, 10, 470},  // tilted in 3D
        {300, 900, {0, 0, 0}, {-5, 7, 0}, {0, 0, 0, 1}, 299, 1},                 // a tall narrow target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mouse " << c.mouseX << "," << c.mouseY);
        // `want` comes from the DLL and `got` from the linked code, both run on the same case.
        const Result want = run(reference, c), got = run(ours(), c);
        // Each D3DXMATRIX is 16 contiguous floats, so m[0][0] is the start of all of them.
        expectNear(&got.view.m[0][0], &want.view.m[0][0], 16, "view");
        expectNear(&got.geometry.m[0][0], &want.geometry.m[0][0], 16, "geometry");
        expectNear(&got.projected.x, &want.projected.x, 3, "projected");
        expectNear(&got.mouse.x, &want.mouse.x, 2, "mouse");
    }
    // Freed only after every call through `reference` has finished.
    FreeLibrary(dll);
}

TEST(D3dxSubset, MultiplyMayWriteOverItsInput) {
    D3DXMATRIX a, b;
    for (int i = 0; i < 16; ++i) {
        (&a.m[0][0])[i] = static_cast<float>(i + 1);
        (&b.m[0][0])[i] = static_cast<float>(16 - i) * 0.5f;
    }
    D3DXMATRIX separate, inPlace = a;
    D3DXMatrixMultiply(&separate, &a, &b);
    // The output is the same matrix as the first input.
    D3DXMatrixMultiply(&inPlace, &inPlace, &b);
    expectNear(&inPlace.m[0][0], &separate.m[0][0], 16, "in place");
    // Row 0 of a is 1, 2, 3, 4, and column 0 of b comes from flat indices 0, 4, 8 and 12, giving
    // 8, 6, 4 and 2; the sum is 8 + 12 + 12 + 8 = 40.
    EXPECT_FLOAT_EQ(separate.m[0][0], 1 * 8.0f + 2 * 6.0f + 3 * 4.0f + 4 * 2.0f);
}

TEST(D3dxSubset, LineAlongThePlaneHasNoIntersection) {
    // The plane z - 2 = 0.
    const D3DXPLANE plane(0, 0, 1, -2);
    // `from` and `along` both have z = 5, so that line runs parallel to the plane; the line from z
    // = 5 to z = -5 crosses it at z = 2.
    const D3DXVECTOR3 from(0, 0, 5), along(1, 1, 5), through(0, 0, -5);
    D3DXVECTOR3 out;
    EXPECT_EQ(D3DXPlaneIntersectLine(&out, &plane, &from, &along), nullptr);
    ASSERT_EQ(D3DXPlaneIntersectLine(&out, &plane, &from, &through), &out);
    EXPECT_FLOAT_EQ(out.z, 2.0f);
}

}  // namespace
