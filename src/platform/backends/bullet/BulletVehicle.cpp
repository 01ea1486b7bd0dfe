#include "platform/backends/bullet/BulletVehicle.h"

#include "platform/backends/bullet/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine {
namespace {

// Bullet's default ray test against convex shapes is approximate, and off by tens of centimetres
// on a large box such as flat ground; the GJK cast is exact enough for wheels and couplings.
constexpr unsigned PreciseRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Wheel rays that hit only solid bodies: not triggers, not the chassis itself.
class SolidRaycaster final : public btVehicleRaycaster {
public:
    SolidRaycaster(btDynamicsWorld& world, const btCollisionObject& self) : World(world), Self(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject& self)
                : ClosestRayResultCallback(a, b), Self(&self) {
                m_flags = PreciseRayFlags;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return object != Self && object->hasContactResponse();
            }
            const btCollisionObject* Self;
        } callback(from, to, Self);
        World.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        if (!body) return nullptr; // the vehicle can only push against rigid bodies
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& World;
    const btCollisionObject& Self;
};

// Bullet's wheels with this axle turn positive steering to the left and push forward with a
// positive engine force; the engine's convention turns right for positive steering.
constexpr float SteeringSign = 1.0f;
const btVector3 WheelDown(0, -1, 0);
const btVector3 WheelAxle(-1, 0, 0);

} // namespace

BulletVehicle::BulletVehicle(PhysicsWorld::Impl& owner, Rigidbody& chassis)
    : Owner(&owner), ChassisBody(chassis) {
    Owner->Vehicles.push_back(this);
    Owner->Dirty = true;
}

BulletVehicle::~BulletVehicle() {
    if (!Owner) return;
    Unbind();
    std::erase(Owner->Vehicles, this);
}

void BulletVehicle::Detach() {
    Unbind();
    Owner = nullptr;
}

int BulletVehicle::AddWheel(const WheelSetup& setup) {
    Wheels.push_back(setup);
    Inputs.emplace_back();
    if (Native) AddNativeWheel(setup);
    return static_cast<int>(Wheels.size()) - 1;
}

void BulletVehicle::AddNativeWheel(const WheelSetup& setup) {
    btVector3 connection = ToBt(setup.Position - BoundCenterOfMass);
    btWheelInfo& wheel = Native->addWheel(connection, WheelDown, WheelAxle, setup.SuspensionRestLength,
                                          setup.Radius, Tuning, setup.Steered);
    wheel.m_suspensionStiffness = setup.Stiffness;
    wheel.m_wheelsDampingCompression = setup.CompressionDamping;
    wheel.m_wheelsDampingRelaxation = setup.RelaxationDamping;
    wheel.m_frictionSlip = setup.FrictionSlip;
    wheel.m_rollInfluence = setup.RollInfluence;
    wheel.m_maxSuspensionForce = setup.MaxSuspensionForce;
    wheel.m_maxSuspensionTravelCm = setup.MaxTravel * 100.0f;
}

void BulletVehicle::ApplyInputs(int wheel) {
    if (!Native) return;
    const WheelInput& in = Inputs[static_cast<size_t>(wheel)];
    Native->setSteeringValue(SteeringSign * in.Steering, wheel);
    Native->applyEngineForce(in.EngineForce, wheel);
    // Bullet's brake is the largest rolling impulse per step.
    Native->setBrake(in.Brake * Owner->StepSeconds, wheel);
    KeepAwakeWhileDriven();
}

void BulletVehicle::KeepAwakeWhileDriven() {
    // While a wheel pulls or steers, the chassis never sleeps: a truck that pushes slowly
    // against something must not doze off under its driver. Parked, it may.
    bool driven = std::any_of(Inputs.begin(), Inputs.end(),
                              [](const WheelInput& in) { return in.EngineForce != 0 || in.Steering != 0; });
    btRigidBody& chassis = *BoundBody->Body;
    if (driven)
        chassis.setActivationState(DISABLE_DEACTIVATION);
    else if (chassis.getActivationState() == DISABLE_DEACTIVATION)
        chassis.forceActivationState(ACTIVE_TAG);
    if (driven) chassis.activate();
}

void BulletVehicle::SetSteering(int wheel, float radians) {
    if (wheel < 0 || wheel >= WheelCount()) return;
    Inputs[static_cast<size_t>(wheel)].Steering = radians;
    ApplyInputs(wheel);
}

void BulletVehicle::SetEngineForce(int wheel, float newtons) {
    if (wheel < 0 || wheel >= WheelCount()) return;
    Inputs[static_cast<size_t>(wheel)].EngineForce = newtons;
    ApplyInputs(wheel);
}

void BulletVehicle::SetBrake(int wheel, float newtons) {
    if (wheel < 0 || wheel >= WheelCount()) return;
    Inputs[static_cast<size_t>(wheel)].Brake = std::max(0.0f, newtons);
    ApplyInputs(wheel);
}

WheelState BulletVehicle::Wheel(int wheel) const {
    WheelState state;
    if (!Native || wheel < 0 || wheel >= WheelCount()) return state;
    // The wheel's pose as the last step placed it; recomputing it here would cost as much again.
    const btWheelInfo& info = Native->getWheelInfo(wheel);
    state.InContact = info.m_raycastInfo.m_isInContact;
    state.SuspensionLength = info.m_raycastInfo.m_suspensionLength;
    state.RotationRadians = info.m_rotation;
    state.SteeringRadians = SteeringSign * info.m_steering;
    state.ContactPoint = FromBt(info.m_raycastInfo.m_contactPointWS);
    state.Centre = FromBt(info.m_worldTransform.getOrigin());
    return state;
}

float BulletVehicle::ForwardSpeedKmh() const {
    if (!BoundBody || !BoundBody->Body) return 0;
    const btRigidBody& body = *BoundBody->Body;
    btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
    return body.getLinearVelocity().dot(forward) * 3.6f;
}

bool BulletVehicle::IsBoundTo(const BodyRecord& body) const {
    return Native && BoundBody == &body && BoundBuild == body.Build;
}

void BulletVehicle::Bind(BodyRecord& body) {
    Unbind();
    BoundBody = &body;
    BoundBuild = body.Build;
    BoundCenterOfMass = body.Settings.CenterOfMass;
    Raycaster = std::make_unique<SolidRaycaster>(Owner->Dynamics, *body.Body);
    Native = std::make_unique<btRaycastVehicle>(Tuning, body.Body.get(), Raycaster.get());
    Native->setCoordinateSystem(0, 1, 2);
    for (const WheelSetup& setup : Wheels)
        AddNativeWheel(setup);
    for (int i = 0; i < WheelCount(); ++i)
        ApplyInputs(i);
    Owner->Dynamics.addAction(Native.get());
}

void BulletVehicle::Unbind() {
    if (Native && Owner) Owner->Dynamics.removeAction(Native.get());
    Native.reset();
    Raycaster.reset();
    BoundBody = nullptr;
}

} // namespace engine
