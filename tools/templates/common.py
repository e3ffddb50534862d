"""What every template module shares: the template builder, the kinds' data assets and the writer."""
import json
import os

CONTENT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def use_content(path):
    global CONTENT
    CONTENT = path


# The placeholder sprites are one unit tall; fighters draw half as large again.
SPRITE_SCALE = [1.5, 1.5, 1]


class Template:
    def __init__(self):
        self.next_id = 0

    def id(self):
        self.next_id += 1
        return self.next_id

    def comp(self, type_name, enabled=True, **fields):
        c = {"type": type_name, "id": self.id()}
        if not enabled:
            c["enabled"] = False
        if fields:
            c["fields"] = fields
        return c

    def obj(self, name, components, children=(), position=None, scale=None, tag=None):
        o = {"id": self.id(), "name": name}
        if tag:
            o["tag"] = tag
        transform = {}
        if position:
            transform["position"] = position
        if scale:
            transform["scale"] = scale
        if transform:
            o["transform"] = transform
        o["components"] = components
        if children:
            o["children"] = list(children)
        return o

    def sprite(self, asset, order=0):
        return self.comp("SpriteRenderer", sprite={"$asset": asset}, sortingLayerName="Entities", sortingOrder=order)

    # The drawing on a child of its own, so that its scale leaves the colliders as they are.
    def picture(self, asset, scale=None, order=0):
        return self.obj("Sprite", [self.sprite(asset, order)], scale=scale or SPRITE_SCALE)

    # The hit feedback of an entity: the picture's sprite flashes white when it is hurt.
    def hit(self, picture):
        return self.comp("Hit", SpritesToFlash=[{"$ref": picture["components"][0]["id"]}])

    def trigger(self, radius, enabled=True):
        return self.comp("CircleCollider2D", enabled=enabled, isTrigger=True, radius=radius)

    # Moving things carry a kinematic body: triggers meet only where one side moves.
    def kinematic(self):
        return self.comp("Rigidbody2D", bodyType="Kinematic")


def data(folder, kind):
    with open(os.path.join(CONTENT, "Resources", "Data", folder, kind + "Data.json")) as f:
        return json.load(f)


def write(relative, root):
    path = os.path.join(CONTENT, "Resources", "Prefabs", relative + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")


# The spark where an arrow or dart hits: a short burst at the one hit, back to its pool once faded.
def impact(name, colour):
    t = Template()
    write("Effects/%sTemplate" % name, t.obj(name + "Template", [
        t.comp("ParticleSystem", main={"duration": 0.25, "loop": False, "startLifetime": 0.25, "startSpeed": 3,
                                       "startSize": 0.18, "startColor": colour, "maxParticles": 16,
                                       "playOnAwake": False},
               emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": 10}]},
               shape={"shapeType": "Circle", "radius": 0.1}, sprite={"$asset": "Sprites/Tiles/White"},
               endSizeMultiplier=0.2, endAlphaMultiplier=0),
        t.comp("DamageImpactEffect", Location="Defender")]))


# A straight projectile; its launcher gives it its team, speed, range and damage.
def projectile(name, attack_types, impact_name):
    t = Template()
    write("Projectiles/%sTemplate" % name, t.obj(name + "Template", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.12),
        t.comp("Damage", AttackTypes=attack_types,
               ImpactEffectTemplate={"$asset": "Prefabs/Effects/%sTemplate" % impact_name}),
        t.comp("Projectile")], [t.picture("Sprites/Projectiles/" + name, order=20)], tag="Projectile"))
