/*
 * Keeps the object hierarchy and the position, rotation and scale of each node in it. Only values
 * relative to the parent are stored; world values are worked out on each call by going up the
 * parent_ chain. A node is linked both by parent_ and by an entry in its parent's children_ or,
 * for a root, in the scene's roots_, and the two must change together. Changes to the pose call
 * Touch, and ChangedSince and the changed list let others find what moved. RectTransform adds a 2D
 * layout computed from the parent's size, anchors, pivot and offsets.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// A scale of zero flattens an axis and has no inverse; answering 0 keeps infinities and NaN out of
// the stored positions and scales.
float SafeInverse(float v) {
    return v == 0.0f ? 0.0f : 1.0f / v;
}

Vector3 DivideSafe(const Vector3& v, const Vector3& by) {
    return {v.x * SafeInverse(by.x), v.y * SafeInverse(by.y), v.z * SafeInverse(by.z)};
}

}  // namespace

// Picks the list by parent_, so it finds the right one only while parent_ and the lists agree.
std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : sceneObject().scene_->roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = sceneObject();
    if (parent == parent_ || self.IsDestroyed()) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error(Format("Can't parent '{0}' under '{1}': it would become its own ancestor", self.name(),
                          parent->sceneObject().name()),
                   &self);
        return;
    }
    if (parent && parent->sceneObject().IsDestroyed()) {
        Log::Error(Format("Can't parent '{0}' under '{1}', which is being destroyed", self.name(),
                          parent->sceneObject().name()),
                   &self);
        return;
    }
    Vector3 worldPosition, worldScale;
    Quaternion worldRotation;
    // The world pose has to be read before the links change, because these getters go through
    // parent_.
    if (worldPositionStays) {
        worldPosition = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }
    // Leaves the old list while parent_ still names the old parent.
    self.RemoveFromParentOrScene();
    // With no parent the object becomes a root of the scene it is already in.
    Scene* target = parent ? parent->sceneObject().scene_ : self.scene_;
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        target->roots_.push_back(this);
    if (target != self.scene_) self.SetSceneRecursive(*target);
    Touch();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 gives a
        // local scale of 3. An axis where the parent's scale is 0 becomes 0.
        SetLocalScale(parent ? DivideSafe(worldScale, parent->lossyScale()) : worldScale);
    }
    // Runs last, once the links, the scene and the pose are settled.
    self.RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* at = this;
    while (!path.empty()) {
        // Takes one name per round. "Arm/Hand" looks for "Arm" among the children and then for
        // "Hand" below it; a trailing slash is ignored.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no backtracking, so a second "Arm" is
        // not searched when the first has no "Hand".
        for (const Transform* child : at->children_) {
            if (child->sceneObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index refers to the list without this entry. In {A, B, C}, moving A to 5 leaves {B, C},
    // clamps to 2 and gives {B, C, A}.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Solves parent * local = rotation for local. Normalising keeps rounding errors from building
    // up in the stored value.
    Quaternion q = parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation;
    localRotation_ = q.normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotations, so it is only an approximation when a rotated
    // child sits under an unevenly scaled parent.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // Scale, then rotate, then move, and the parent does the same with the result. With position
    // 1, scale 2 and no rotation, x = 3 becomes 7.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, point);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    // Undoes TransformPoint in reverse order, with the ancestors first: (7 - 1) / 2 gives 3 again.
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

void Transform::Translate(const Vector3& translation) {
    SetPosition(position() + TransformDirection(translation));
}

void Transform::Rotate(const Vector3& eulerAngles) {
    // Multiplying on the right turns the object about its own axes; on the left it would turn
    // about the parent's.
    localRotation_ = (localRotation_ * Quaternion::Euler(eulerAngles)).normalized();
    Touch();
}

bool Transform::ChangedSince(uint64_t count) const {
    // Moving an ancestor moves this transform too, so one newer stamp anywhere up the chain is
    // enough. A stamp equal to count is not a change.
    for (const Transform* t = this; t; t = t->parent_)
        if (t->stamp_ > count) return true;
    return false;
}

Transform::~Transform() {
    // The slot is used only if it belongs to the current generation and still holds this
    // transform. It is set to null rather than erased, which would shift the index other
    // transforms remember; readers of the list must skip nulls.
    if (listedIn_ == listGeneration_ && listIndex_ < changedList_.size() && changedList_[listIndex_] == this)
        changedList_[listIndex_] = nullptr;
}

void Transform::List() {
    listedIn_ = listGeneration_;
    // Means "no slot", and stays so if the list is not taking entries.
    listIndex_ = UINT32_MAX;
    if (changedListStart_ == UINT64_MAX) return;
    if (changedList_.size() >= kChangedListCap) {
        // A full list stops being complete, so it is marked unusable as a whole until
        // ClearChangedList starts a new one.
        changedListStart_ = UINT64_MAX;
        return;
    }
    listIndex_ = static_cast<uint32_t>(changedList_.size());
    changedList_.push_back(this);
}

void Transform::ClearChangedList() {
    changedList_.clear();
    // Makes every remembered listedIn_ out of date at once, without visiting the transforms.
    ++listGeneration_;
    changedListStart_ = changeCounter_;
}

bool Transform::CanDestroy() const {
    Log::Error(Format("The Transform of '{0}' can't be destroyed on its own; destroy the object instead",
                      sceneObject().name()),
               this);
    return false;
}

void Transform::TakeOver(Transform& old) {
    localPosition_ = old.localPosition_;
    localRotation_ = old.localRotation_;
    localScale_ = old.localScale_;
    parent_ = old.parent_;
    // The moved-from vector is cleared explicitly, since the language does not promise that it is
    // empty.
    children_ = std::move(old.children_);
    old.children_.clear();
    for (Transform* child : children_) child->parent_ = this;
    // Must come before old.parent_ is reset, as Siblings() chooses the list by it. Replacing the
    // pointer in place keeps the sibling index.
    auto& siblings = old.Siblings();
    std::replace(siblings.begin(), siblings.end(), &old, this);
    old.parent_ = nullptr;
    Touch();
}

Vector2 RectTransform::ParentSize() const {
    // size() of the parent asks for its own parent's size in turn, so this climbs until a parent
    // is not a RectTransform, which counts as zero.
    auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->size() : Vector2::zero();
}

Vector2 RectTransform::size() const {
    // The anchors span a share of the parent and sizeDelta_ is added: width 200, anchors 0.25 to
    // 0.75 and a delta of 10 give 110. With equal anchors the size is just sizeDelta_.
    return Vector2::Scale(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    // The rectangle is relative to the pivot: a width of 100 with pivot 0.5 starts at x = -50.
    return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

Vector2 RectTransform::PivotInParent() const {
    // The pivot picks a point between the anchors. For parent width 200, anchors 0.25 to 0.75 and
    // pivot 0.5 it lies at 100, and anchoredPosition_ is added to that.
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return Vector2::Scale(ParentSize(), anchor) + anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& offset) {
    // The opposite edge is read before anything changes and then held still. From position 10,
    // delta 40 and pivot 0.5 the edges are -10 and 30; setting the lower one to 0 gives delta 30
    // and position 15, so the upper stays at 30.
    const Vector2 max = offsetMax();
    sizeDelta_ = max - offset;
    anchoredPosition_ = offset + Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 min = offsetMin();
    sizeDelta_ = offset - min;
    anchoredPosition_ = min + Vector2::Scale(sizeDelta_, pivot_);
}

}  // namespace engine

// Position, rotation and scale are not registered as properties here; the state walk reads them
// through the accessors instead.
GRAVIK_REFLECT(engine::Transform, "Transform") {
    type.Base<engine::Component>();
}
GRAVIK_REFLECT(engine::RectTransform, "RectTransform") {
    type.Base<engine::Transform>()
        .Property("anchoredPosition", &engine::RectTransform::anchoredPosition,
                  &engine::RectTransform::SetAnchoredPosition, engine::Access::Public, true)
        .Property("sizeDelta", &engine::RectTransform::sizeDelta, &engine::RectTransform::SetSizeDelta,
                  engine::Access::Public, true)
        .Property("anchorMin", &engine::RectTransform::anchorMin, &engine::RectTransform::SetAnchorMin,
                  engine::Access::Public, true)
        .Property("anchorMax", &engine::RectTransform::anchorMax, &engine::RectTransform::SetAnchorMax,
                  engine::Access::Public, true)
        .Property("pivot", &engine::RectTransform::pivot, &engine::RectTransform::SetPivot,
                  engine::Access::Public, true);
}
