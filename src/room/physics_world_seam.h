// Stand-in until physics is built: a room's physics world keeps the values the
// room gives it and simulates nothing.
#pragma once

#include <cstdint>

class CPhysicsWorld {
public:
    CPhysicsWorld(float pixelsToMetres, int32_t updateRate)
        : pixelsToMetres_(pixelsToMetres), updateRate_(updateRate) {}
    void SetGravity(float x, float y)
    {
        gravityX_ = x;
        gravityY_ = y;
    }
    void CopyFrom(const CPhysicsWorld& source) { *this = source; }

    float PixelsToMetres() const { return pixelsToMetres_; }
    int32_t UpdateRate() const { return updateRate_; }
    float GravityX() const { return gravityX_; }
    float GravityY() const { return gravityY_; }

private:
    float pixelsToMetres_;
    int32_t updateRate_;
    float gravityX_ = 0.0f;
    float gravityY_ = 0.0f;
};
