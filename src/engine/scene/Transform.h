#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

// Placement in the hierarchy: parent, ordered children, and a local position, rotation and scale.
// World values are computed through the parent chain on every read.
class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return parent_; }
    // Appends this transform last among the new parent's children; nullptr makes it a root of
    // its scene. With worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at the index, or nullptr when out of range.
    Transform* GetChild(int index) const;
    // A descendant by a path of direct-child names ("a/b"), or nullptr.
    Transform* Find(std::string_view path) const;
    Transform& root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True when this is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position) {
        localPosition_ = position;
        Touch();
    }
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation) {
        localRotation_ = rotation.normalized();
        Touch();
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) {
        localScale_ = scale;
        Touch();
    }
    // The product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    // Moves along the object's own axes.
    void Translate(const Vector3& translation);
    // Turns about the object's own axes by Euler angles in degrees.
    void Rotate(const Vector3& eulerAngles);

    // Change tracking, for caches of world placement (physics bodies): every change of a
    // transform's local placement or parent takes the next value of a process-wide counter.
    static uint64_t changeCount() { return changeCounter_; }
    uint64_t changeStamp() const { return stamp_; }
    // True when this transform or one above it changed after the counter read `count`.
    bool ChangedSince(uint64_t count) const;
    // The transforms changed since the list was last cleared, each once, in the order of their
    // first change; one destroyed since reads nullptr. The list holds every change made after the
    // counter read changedListStart(): past kChangedListCap transforms it stops growing, and the
    // start reads UINT64_MAX until the next clear, so a reader then looks at everything it keeps.
    static const std::vector<Transform*>& changedList() { return changedList_; }
    static uint64_t changedListStart() { return changedListStart_; }
    static void ClearChangedList();
    static constexpr size_t kChangedListCap = 8192;

    ~Transform() override;

protected:
    bool CanDestroy() const override;

private:
    friend class SceneObject;
    friend class SceneSerializer;
    friend class World;

    std::vector<Transform*>& Siblings() const;
    void Touch() {
        stamp_ = ++changeCounter_;
        if (listedIn_ != listGeneration_) List();
    }
    void List();
    // Takes over another transform's place: placement, parent slot and children.
    void TakeOver(Transform& old);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    inline static uint64_t changeCounter_ = 0;
    uint64_t stamp_ = ++changeCounter_;
    inline static std::vector<Transform*> changedList_;
    inline static uint64_t changedListStart_ = 0;
    inline static uint64_t listGeneration_ = 1;
    uint64_t listedIn_ = 0;  // the list generation this transform was last offered to
    uint32_t listIndex_ = UINT32_MAX;
};

// A transform for user-interface layout, placed inside its parent's rectangle: the anchors are
// fractions of the parent's rectangle, the pivot a fraction of its own, the anchored position the
// pivot's offset from the anchor point, and the size delta what the size adds to the anchors'
// span. The parent's rectangle comes from the parent's RectTransform (none gives zero size).
class RectTransform : public Transform {
public:
    RectTransform() = default;

    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& position) { anchoredPosition_ = position; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& size) { sizeDelta_ = size; }
    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor) { anchorMin_ = anchor; }
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor) { anchorMax_ = anchor; }
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot) { pivot_ = pivot; }

    // The edges relative to the anchors: lower-left and upper-right corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& offset);
    void SetOffsetMax(const Vector2& offset);

    // The size in the parent's units.
    Vector2 size() const;
    // Its own rectangle about its pivot (x, y are the lower-left corner relative to the pivot).
    Rect rect() const;
    // The pivot's place from the lower-left corner of the parent's rectangle.
    Vector2 PivotInParent() const;

private:
    Vector2 ParentSize() const;

    Vector2 anchoredPosition_ = Vector2::zero();
    Vector2 sizeDelta_ = Vector2::zero();
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
