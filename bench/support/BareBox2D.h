#pragma once
// A bare Box2D world for the benchmarks that step our physics layer beside Box2D alone: the
// world and its contact listener, helpers for the bodies a benchmark scene is made of, and the
// step with the iteration counts every bare scene uses. Each scene keeps its own layout, its
// own way of recycling bullets and kicking the bodies that land.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class BareBox2D : public b2ContactListener {
  public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // A dynamic circle; its density is 1 so that Box2D's default mass is the one of its area.
    struct Circle {
        b2Vec2 at{0.f, 0.f}, velocity{0.f, 0.f};
        float radius = 0.f;
        float mass = 0.f;  // 0 keeps the mass the density gives
        float friction = 0.f, bounce = 0.f;
        float linearDamping = 0.f, angularDamping = 0.f, gravityScale = 1.f;
        bool fixedRotation = false;
        b2Filter filter;
    };

    explicit BareBox2D(b2Vec2 gravity) : _world(gravity) { _world.SetContactListener(this); }
    BareBox2D(const BareBox2D&) = delete;
    BareBox2D& operator=(const BareBox2D&) = delete;

    static b2Filter Filter(uint16_t category, uint16_t mask) {
        b2Filter f;
        f.categoryBits = category;
        f.maskBits = mask;
        return f;
    }

    b2Fixture* AddStaticBox(b2Vec2 centre, b2Vec2 half, float friction, b2Filter filter = {}) {
        b2BodyDef def;
        def.position = centre;
        b2FixtureDef fd;
        fd.friction = friction;
        fd.filter = filter;
        return AddBox(def, half, fd);
    }

    b2Body* AddCircle(const Circle& c) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = c.at;
        def.linearVelocity = c.velocity;
        def.linearDamping = c.linearDamping;
        def.angularDamping = c.angularDamping;
        def.gravityScale = c.gravityScale;
        def.fixedRotation = c.fixedRotation;
        b2Body* body = _world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = c.radius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.f;
        fd.friction = c.friction;
        fd.restitution = c.bounce;
        fd.filter = c.filter;
        body->CreateFixture(&fd);
        if (c.mass > 0.f) {
            // The inertia scales with the mass, as it would with a denser body.
            b2MassData md;
            body->GetMassData(&md);
            md.I *= c.mass / md.mass;
            md.mass = c.mass;
            body->SetMassData(&md);
        }
        return body;
    }

    // A kinematic box that only reports overlaps, moving at a constant velocity.
    b2Body* AddKinematicSensor(b2Vec2 centre, b2Vec2 half, b2Vec2 velocity, b2Filter filter = {}) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position = centre;
        def.linearVelocity = velocity;
        b2FixtureDef fd;
        fd.isSensor = true;
        fd.filter = filter;
        return AddBox(def, half, fd)->GetBody();
    }

    // A kinematic sensor that RecycleBullets puts back once it has flown past the top.
    b2Body* AddBullet(b2Vec2 at, b2Vec2 half, b2Vec2 velocity, b2Filter filter) {
        b2Body* body = AddKinematicSensor(at, half, velocity, filter);
        _bullets.push_back(body);
        return body;
    }

    // Bodies whose category meets `landers` are collected when they begin to touch `floor`;
    // room is made for `expected` of them in one step.
    void SetFloor(const b2Fixture* floor, uint16_t landers, size_t expected) {
        _floor = floor;
        _landers = landers;
        _landed.reserve(expected);
    }

    void BeginContact(b2Contact* c) override {
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        if (a->IsSensor() || b->IsSensor()) {
            ++_sensorBegins;
            return;
        }
        if (a == _floor && (b->GetFilterData().categoryBits & _landers))
            _landed.push_back(b->GetBody());
        else if (b == _floor && (a->GetFilterData().categoryBits & _landers))
            _landed.push_back(a->GetBody());
    }

    // Every bullet above `top` goes to the height `newY(its height)` returns.
    template <class NewY>
    void RecycleBullets(float top, NewY newY) {
        for (b2Body* b : _bullets) {
            const b2Vec2 p = b->GetPosition();
            if (p.y > top) b->SetTransform({p.x, newY(p.y)}, 0.f);
        }
    }

    // Hands each body that landed since the last call to `kick`, once.
    template <class Kick>
    void KickLanded(Kick kick) {
        for (b2Body* b : _landed) kick(b);
        _landed.clear();
    }

    void Step(float dt) { _world.Step(dt, kVelocityIterations, kPositionIterations); }

    long sensorBegins() const { return _sensorBegins; }

  private:
    b2Fixture* AddBox(const b2BodyDef& def, b2Vec2 half, b2FixtureDef fd) {
        b2Body* body = _world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(half.x, half.y);
        fd.shape = &shape;
        return body->CreateFixture(&fd);
    }

    b2World _world;
    const b2Fixture* _floor = nullptr;
    uint16_t _landers = 0;
    std::vector<b2Body*> _bullets, _landed;
    long _sensorBegins = 0;
};
