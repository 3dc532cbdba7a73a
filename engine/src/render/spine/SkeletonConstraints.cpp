// IK and transform constraints: each changes the applied values of its bones (and so their world
// transforms) from a target bone's world transform, blended by its mixes.
#include <algorithm>
#include <cmath>

#include "engine/render/spine/SkeletonPose.h"

namespace engine::spine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;

// Takes off or adds a single turn, so the result lies within -180 to 180 only for inputs within
// -540 to 540; 270 becomes -90.
float wrap180(float d) {
    if (d > 180) return d - 360;
    if (d < -180) return d + 360;
    return d;
}

// A 2x2 matrix with an origin: world x is a*lx + b*ly + x and world y is c*lx + d*ly + y. The
// defaults form the identity, which a bone without a parent gets.
struct Frame {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
};

// The world frame a bone's local values live in: its parent's, or the skeleton's for the root.
Frame parentFrame(const SkeletonPose& pose, int bone) {
    const int p = pose.data().bones[static_cast<size_t>(bone)].parent;
    if (p < 0) return {};
    const BonePose& b = pose.bones[static_cast<size_t>(p)];
    return {b.a, b.b, b.c, b.d, b.worldX, b.worldY};
}

// A world point in a frame's local coordinates.
void toLocal(const Frame& f, float wx, float wy, float& lx, float& ly) {
    const float det = f.a * f.d - f.b * f.c;
    const float x = wx - f.x, y = wy - f.y;
    // A determinant near zero means the frame is flattened and has no inverse, so the local origin
    // is returned instead of dividing by almost nothing.
    if (std::fabs(det) <= 0.0001f) {
        lx = ly = 0;
        return;
    }
    lx = (x * f.d - y * f.b) / det;
    ly = (y * f.a - x * f.c) / det;
}

// All applied values are written before updateBone is called, so a partly changed set is never
// used for the update.
void setApplied(SkeletonPose& pose, int bone, float x, float y, float rotation, float sx, float sy, float shx, float shy) {
    BonePose& b = pose.bones[static_cast<size_t>(bone)];
    b.ax = x, b.ay = y, b.arotation = rotation, b.ascaleX = sx, b.ascaleY = sy, b.ashearX = shx, b.ashearY = shy;
    pose.updateBone(bone);
}

// One bone turned (and stretched or compressed) towards a world point.
void aimOne(SkeletonPose& pose, int index, float tx, float ty, bool compress, bool stretch, bool uniform, float mix) {
    BonePose& bone = pose.bones[static_cast<size_t>(index)];
    const BoneData& data = pose.data().bones[static_cast<size_t>(index)];
    Frame f = parentFrame(pose, index);
    // Starting from minus the bone's own shear and rotation makes the result the turn still
    // needed, not an absolute angle. With rotation 30, no shear and the target at 90 it is 60, and
    // a mix of 0.5 adds 30.
    float rotationIk = -bone.ashearX - bone.arotation;
    float dx = 0, dy = 0;  // the target from the bone's origin, in the frame its rotation is measured in
    switch (bone.inherit) {
        case Inherit::kOnlyTranslation:
            dx = tx - bone.worldX, dy = ty - bone.worldY;
            break;
        case Inherit::kNoRotationOrReflection: {
            // Rebuilds the parent's second axis at a right angle to its first, keeping the area
            // but not a mirroring. With a = 2, c = 0 and a determinant of 6, s is 1.5 and the axis
            // becomes (0, 3). The case then falls through, so the target is mapped with this
            // changed frame.
            const float s = std::fabs(f.a * f.d - f.b * f.c) / std::max(0.0001f, f.a * f.a + f.c * f.c);
            rotationIk += std::atan2(f.c, f.a) * kRadToDeg;
            f.b = -f.c * s;
            f.d = f.a * s;
            [[fallthrough]];
        }
        default: {
            float lx, ly;
            toLocal(f, tx, ty, lx, ly);
            dx = lx - bone.ax, dy = ly - bone.ay;
            if (bone.inherit == Inherit::kNoScale || bone.inherit == Inherit::kNoScaleOrReflection) {
                // The bone's direction is the parent's rotation of its own; aim in that frame.
                const float wdx = tx - bone.worldX, wdy = ty - bone.worldY;
                const float want = std::atan2(wdy, wdx) - bone.ashearX * kDegToRad;
                float ux, uy;
                Frame r = f;
                // Only a direction is mapped here, so the origin is cleared; otherwise the
                // parent's position would be subtracted from a unit vector.
                r.x = r.y = 0;
                toLocal(r, std::cos(want), std::sin(want), ux, uy);
                // The shear was already taken off `want`, so it is left out here or it would count
                // twice.
                rotationIk = -bone.arotation;
                dx = ux, dy = uy;
            }
        }
    }
    rotationIk += std::atan2(dy, dx) * kRadToDeg;
    // With a negative x scale the bone points the opposite way, so half a turn brings its tip back
    // to the target.
    if (bone.ascaleX < 0) rotationIk += 180;
    // Wrapping comes before mixing so that a partial mix turns the short way: 270 becomes -90, and
    // a mix of 0.5 adds -45 rather than 135.
    rotationIk = wrap180(rotationIk);
    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        float ddx = dx, ddy = dy;
        if (bone.inherit == Inherit::kNoScale || bone.inherit == Inherit::kNoScaleOrReflection) {
            // In these modes dx and dy hold only a direction, so the distance is taken from world
            // positions.
            ddx = tx - bone.worldX, ddy = ty - bone.worldY;
        }
        const float length = data.length * sx, dist = std::sqrt(ddx * ddx + ddy * ddy);
        // Compress acts only on a target nearer than the bone's length, stretch only on one beyond
        // it. With length 100, distance 150 and mix 0.5, s is 1.25. The last test keeps zero and
        // negative lengths out of the division.
        if (((compress && dist < length) || (stretch && dist > length)) && length > 0.0001f) {
            const float s = (dist / length - 1) * mix + 1;
            sx *= s;
            if (uniform) sy *= s;
        }
    }
    setApplied(pose, index, bone.ax, bone.ay, bone.arotation + rotationIk * mix, sx, sy, bone.ashearX, bone.ashearY);
}

// A parent and child bone bent to reach a world point: the child's end on the target when it
// can be reached, the chain straight towards it when not.
void aimTwo(SkeletonPose& pose, int pi, int ci, float targetX, float targetY, int bend, bool stretch, bool uniform,
            float softness, float mix) {
    BonePose& parent = pose.bones[static_cast<size_t>(pi)];
    BonePose& child = pose.bones[static_cast<size_t>(ci)];
    const float px = parent.ax, py = parent.ay;
    float psx = parent.ascaleX, psy = parent.ascaleY, sx = psx, sy = psy, csx = child.ascaleX;
    // Negative scales flip the solution; solve with positive ones and turn the result.
    float os1 = 0, os2 = 0, s2 = 1;
    // Each flip is remembered: os1 and os2 later add half a turn to the parent's and child's
    // angles, and s2 reverses the child's turn when exactly one of the parent's scales is
    // negative.
    if (psx < 0) psx = -psx, os1 = 180, s2 = -1;
    if (psy < 0) psy = -psy, s2 = -s2;
    if (csx < 0) csx = -csx, os2 = 180;
    float cx = child.ax, cy;
    const bool uniformScale = std::fabs(psx - psy) <= 0.0001f;
    float cwx, cwy;
    if (!uniformScale || stretch) {
        // The child's y offset is dropped from the solution here and, through the setApplied call
        // at the end, from the child itself.
        cy = 0;
        cwx = parent.a * cx + parent.worldX;
        cwy = parent.c * cx + parent.worldY;
    } else {
        cy = child.ay;
        cwx = parent.a * cx + parent.b * cy + parent.worldX;
        cwy = parent.c * cx + parent.d * cy + parent.worldY;
    }
    const Frame pp = parentFrame(pose, pi);
    float lx, ly;
    toLocal(pp, cwx, cwy, lx, ly);
    // The first length is measured from the parent's origin to the child's, not read from the bone
    // data, so a child need not sit at the parent's tip.
    const float l1 = std::sqrt((lx - px) * (lx - px) + (ly - py) * (ly - py));
    float l2 = pose.data().bones[static_cast<size_t>(ci)].length * csx;
    // With both origins in one place there is no triangle to solve: the parent alone is aimed and
    // the child's rotation is set to 0.
    if (l1 < 0.0001f) {
        aimOne(pose, pi, targetX, targetY, false, stretch, false, mix);
        setApplied(pose, ci, cx, cy, 0, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
        return;
    }
    float tx, ty;
    toLocal(pp, targetX, targetY, tx, ty);
    tx -= px, ty -= py;
    float dd = tx * tx + ty * ty;
    if (softness != 0) {
        // Within `softness` of full reach the target is eased in, so the chain never snaps straight.
        softness *= psx * (csx + 1) * 0.5f;
        const float td = std::sqrt(dd), sd = td - l1 - l2 * psx + softness;
        if (sd > 0) {
            // p is the fraction by which the target is pulled in. With both lengths 50, scales 1
            // and softness 20, a target at 80 stays put, one at 100 is pulled in to 95, and one at
            // 120 to the full reach of 100.
            float p = std::min(1.f, sd / (softness * 2)) - 1;
            p = (sd - softness * (1 - p * p)) / td;
            tx -= p * tx, ty -= p * ty;
            dd = tx * tx + ty * ty;
        }
    }
    float a1, a2;
    if (uniformScale) {
        l2 *= psx;
        // Law of cosines for the child's turn from the parent's direction. With both lengths 50
        // and the target at 50, dd is 2500 and the cosine is -0.5, a turn of 120 degrees on the
        // side given by `bend`.
        float cosine = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        if (cosine < -1) {
            cosine = -1;
            a2 = kPi * bend;
        } else if (cosine > 1) {
            cosine = 1;
            a2 = 0;
            if (stretch) {
                // The target is beyond reach, so the parent's x scale makes up the missing part:
                // reach 100, distance 150 and mix 1 give a factor of 1.5.
                const float s = (std::sqrt(dd) / (l1 + l2) - 1) * mix + 1;
                sx *= s;
                if (uniform) sy *= s;
            }
        } else {
            a2 = std::acos(cosine) * bend;
        }
        const float a = l1 + l2 * cosine, b = l2 * std::sin(a2);
        // With the parent along the x axis the child's end lies at (a, b); this is the target's
        // direction minus that point's direction, in one call.
        a1 = std::atan2(ty * a - tx * b, tx * a + ty * b);
    } else {
        // The child's end moves on an ellipse (the parent's scale differs by axis): intersect it
        // with the circle of the target's distance, else take the nearest or farthest point.
        const float a = psx * l2, b = psy * l2, aa = a * a, bb = b * b, ta = std::atan2(ty, tx);
        float c = bb * l1 * l1 + aa * dd - aa * bb;
        const float c1 = -2 * bb * l1, c2 = bb - aa;
        const float disc = c1 * c1 - 4 * c2 * c;
        bool solved = false;
        if (disc >= 0) {
            float q = std::sqrt(disc);
            if (c1 < 0) q = -q;
            // The square root was given the sign of c1 so the two terms add up instead of
            // cancelling, which keeps precision; the roots are then q / c2 and c / q.
            q = -(c1 + q) * 0.5f;
            const float r0 = q / c2, r1 = c / q;
            const float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
            // A root farther out than the target's distance has no real y on the circle, so it is
            // rejected.
            if (r * r <= dd) {
                const float y = std::sqrt(dd - r * r) * bend;
                a1 = ta - std::atan2(y, r);
                // Dividing by the parent's scales turns the point on the ellipse back into the
                // child's own angle.
                a2 = std::atan2(y / psy, (r - l1) / psx);
                solved = true;
            }
        }
        if (!solved) {
            float minAngle = kPi, minX = l1 - a, minDist = minX * minX, minY = 0;
            float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
            // Besides the folded and the straight pose, the distance can peak or dip where its
            // derivative is zero; c is the cosine of that angle and counts only within -1 to 1.
            c = -a * l1 / (aa - bb);
            if (c >= -1 && c <= 1) {
                c = std::acos(c);
                const float x = a * std::cos(c) + l1, y = b * std::sin(c), d = x * x + y * y;
                if (d < minDist) minAngle = c, minDist = d, minX = x, minY = y;
                if (d > maxDist) maxAngle = c, maxDist = d, maxX = x, maxY = y;
            }
            if (dd <= (minDist + maxDist) * 0.5f) {
                a1 = ta - std::atan2(minY * bend, minX);
                a2 = minAngle * bend;
            } else {
                a1 = ta - std::atan2(maxY * bend, maxX);
                a2 = maxAngle * bend;
            }
        }
    }
    const float os = std::atan2(cy, cx) * s2;
    float rotation = parent.arotation;
    // The wrapped value is the change from the present rotation, so the mix blends between the
    // current pose and the solved one.
    a1 = wrap180((a1 - os) * kRadToDeg + os1 - rotation);
    // The parent's shear is cleared because the solution has no term for it. The parent is set
    // before the child, whose local values live in the parent's frame.
    setApplied(pose, pi, px, py, rotation + a1 * mix, sx, sy, 0, 0);
    rotation = child.arotation;
    a2 = wrap180(((a2 + os) * kRadToDeg - child.ashearX) * s2 + os2 - rotation);
    setApplied(pose, ci, cx, cy, rotation + a2 * mix, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
}

}  // namespace

// A mix of 0 leaves the bones as they are. In a list of two the first bone is taken as the parent
// and the second as the child; any other count does nothing.
void applyIk(SkeletonPose& pose, const IkData& data, const IkPose& state) {
    if (state.mix == 0) return;
    const BonePose& target = pose.bones[static_cast<size_t>(data.target)];
    if (data.bones.size() == 1) {
        aimOne(pose, data.bones[0], target.worldX, target.worldY, state.compress, state.stretch, data.uniform, state.mix);
    } else if (data.bones.size() == 2) {
        aimTwo(pose, data.bones[0], data.bones[1], target.worldX, target.worldY, state.bendDirection, state.stretch,
               data.uniform, state.softness, state.mix);
    }
}

// Works in one of two spaces. Local mode blends applied values and hands them to setApplied; world
// mode edits the bone's matrix directly and has the applied values derived from it afterwards.
void applyTransform(SkeletonPose& pose, const TransformData& data, const TransformPose& state) {
    const float mixRotate = state.mix[0], mixX = state.mix[1], mixY = state.mix[2];
    const float mixScaleX = state.mix[3], mixScaleY = state.mix[4], mixShearY = state.mix[5];
    if (mixRotate == 0 && mixX == 0 && mixY == 0 && mixScaleX == 0 && mixScaleY == 0 && mixShearY == 0) return;
    const BonePose& t = pose.bones[static_cast<size_t>(data.target)];
    if (data.local) {
        // Local values blended towards (or, relative, added from) the target's applied values.
        for (int index : data.bones) {
            const BonePose& b = pose.bones[static_cast<size_t>(index)];
            float rotation = b.arotation, x = b.ax, y = b.ay, sx = b.ascaleX, sy = b.ascaleY, shy = b.ashearY;
            if (data.relative) {
                rotation += (t.arotation + data.offsetRotation) * mixRotate;
                x += (t.ax + data.offsetX) * mixX;
                y += (t.ay + data.offsetY) * mixY;
                // Only the target's difference from 1 is mixed: target scale 1.5, no offset and
                // mix 0.5 multiply the bone's scale by 1.25.
                sx *= ((t.ascaleX - 1 + data.offsetScaleX) * mixScaleX) + 1;
                sy *= ((t.ascaleY - 1 + data.offsetScaleY) * mixScaleY) + 1;
                shy += (t.ashearY + data.offsetShearY) * mixShearY;
            } else {
                rotation += (t.arotation - rotation + data.offsetRotation) * mixRotate;
                x += (t.ax - x + data.offsetX) * mixX;
                y += (t.ay - y + data.offsetY) * mixY;
                sx += (t.ascaleX - sx + data.offsetScaleX) * mixScaleX;
                sy += (t.ascaleY - sy + data.offsetScaleY) * mixScaleY;
                shy += (t.ashearY - shy + data.offsetShearY) * mixShearY;
            }
            setApplied(pose, index, x, y, rotation, sx, sy, b.ashearX, shy);
        }
        return;
    }
    // World values: each bone's world matrix turned, moved, scaled and sheared towards the target's.
    const float ta = t.a, tb = t.b, tc = t.c, td = t.d;
    // A mirrored target has a negative determinant and turns the other way, so the offsets in
    // degrees change sign as they become radians.
    const float degRadReflect = ta * td - tb * tc > 0 ? kDegToRad : -kDegToRad;
    const float offsetRotation = data.offsetRotation * degRadReflect, offsetShearY = data.offsetShearY * degRadReflect;
    for (int index : data.bones) {
        BonePose& b = pose.bones[static_cast<size_t>(index)];
        if (mixRotate != 0) {
            float a = b.a, bb = b.b, c = b.c, d = b.d;
            float r = std::atan2(tc, ta) - std::atan2(c, a) + offsetRotation;
            if (data.relative) r = std::atan2(tc, ta) + offsetRotation;
            if (r > kPi) r -= 2 * kPi;
            else if (r < -kPi) r += 2 * kPi;
            r *= mixRotate;
            const float cs = std::cos(r), sn = std::sin(r);
            // All four entries were copied first, because each new value needs old ones that these
            // lines overwrite.
            b.a = cs * a - sn * c, b.b = cs * bb - sn * d;
            b.c = sn * a + cs * c, b.d = sn * bb + cs * d;
        }
        if (mixX != 0 || mixY != 0) {
            const float ox = data.offsetX, oy = data.offsetY;
            // The offset is given along the target's own axes, so it goes through the target's
            // matrix before the position is added.
            const float wx = ta * ox + tb * oy + t.worldX, wy = tc * ox + td * oy + t.worldY;
            if (data.relative) {  // the target's position is added
                b.worldX += wx * mixX;
                b.worldY += wy * mixY;
            } else {
                b.worldX += (wx - b.worldX) * mixX;
                b.worldY += (wy - b.worldY) * mixY;
            }
        }
        // One world axis (column) scaled towards the target's axis length.
        auto scaleAxis = [&](float& x, float& y, float targetLength, float offset, float mix) {
            const float s = std::sqrt(x * x + y * y);
            if (mix == 0 || s == 0) return;
            // Gives a factor, not a length: axis length 2, target 3, no offset and mix 0.5 give
            // 2.5 / 2 = 1.25.
            const float f = data.relative ? (targetLength - 1 + offset) * mix + 1 : (s + (targetLength - s + offset) * mix) / s;
            x *= f, y *= f;
        };
        scaleAxis(b.a, b.c, std::sqrt(ta * ta + tc * tc), data.offsetScaleX, mixScaleX);
        scaleAxis(b.b, b.d, std::sqrt(tb * tb + td * td), data.offsetScaleY, mixScaleY);
        if (mixShearY > 0) {
            const float bb = b.b, d = b.d, by = std::atan2(d, bb);
            float r = data.relative ? std::atan2(td, tb) - std::atan2(tc, ta)
                                    : std::atan2(td, tb) - std::atan2(tc, ta) - (by - std::atan2(b.c, b.a));
            if (r > kPi) r -= 2 * kPi;
            else if (r < -kPi) r += 2 * kPi;
            // Only the y axis turns, towards the angle between the target's axes; its length is
            // put back from s below.
            r = by + (r + offsetShearY) * mixShearY;
            const float s = std::sqrt(bb * bb + d * d);
            b.b = std::cos(r) * s, b.d = std::sin(r) * s;
        }
        // Runs after every world edit, so the applied values come from the finished matrix.
        pose.appliedFromWorld(index);
    }
}

}  // namespace engine::spine
