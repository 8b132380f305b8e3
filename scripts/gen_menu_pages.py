#!/usr/bin/env python3
"""Writes the menu's upgrade and services page templates (assets/Prefabs/UI/UpgradePage.json,
assets/Prefabs/UI/ServicesPage.json) and the upgrade page's preview videos (assets/Videos/).

Prices, levels and star prices live in the tables below; the page code reads them back from
the buttons' names and texts. Laid out for the 1280x720 reference canvas of the menu. Run:
    python3 scripts/gen_menu_pages.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
BUTTON = [0.192, 0.216, 0.275, 1]
PANEL = [0.11, 0.12, 0.15, 1]
TITLE = [0.89, 0.51, 0.16, 1]


def rect(anchor, pos, size, pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor_max or anchor,
         "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(t, size=28, align="MiddleCenter", color=None, enabled=True):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "raycastTarget": False}
    if color:
        c["color"] = color
    if not enabled:
        c["enabled"] = False
    return c


def binding(obj, comp, call, arg=None):
    b = {"object": obj, "component": comp, "call": call}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, anchor, pos, size, label, on_click, font=26, pivot=None):
    return {
        "name": name,
        "components": [rect(anchor, pos, size, pivot), {"type": "Image", "color": BUTTON},
                       {"type": "Button", "onClick": on_click}],
        "children": [{"name": "Label", "components": [fill(), text(label, font)]}],
    }


def ad_button(name, anchor, pos, label, reward):
    b = button(name, anchor, pos, [190, 64], label,
               [binding({"ref": "UpgradePage"}, "GoogleMobileAds_Reward", "ShowRewardedAd", reward)])
    badge = {"name": "UI_AdsReady",
             "components": [rect([0, 1], [6, -6], [34, 20], [0, 1]),
                            {"type": "Image", "color": [0.5, 0.5, 0.5, 1], "raycastTarget": False}],
             "children": [{"name": "Label", "components": [
                 fill(), text("AD", 14, color=[0.1, 0.1, 0.12])]}]}
    b["children"].insert(0, badge)
    return b


def back_button():
    return button("UI_Back", [0, 0], [40, 30], [220, 64], "BACK",
                  [binding("UI_Pages", "PageSwitch", "Show", 0)], pivot=[0, 0])


def title(t):
    # Top left: the menu's banner ad sits at the top centre.
    return {"name": "Title",
            "components": [rect([0, 1], [40, -20], [330, 60], [0, 1]),
                           text(t, 40, "MiddleLeft", TITLE)]}


def services_page():
    call = lambda op: [binding("UI_page3", "UI_page3", op)]
    total_rows = []
    for i, (child, caption) in enumerate(
            [("_AllStars", "STARS"), ("_AllMoneys", "MONEY"), ("_KillMonsters", "KILLS")]):
        total_rows.append({
            "name": child,
            "components": [rect([0, 1], [60, -150 - i * 90], [420, 72], [0, 1]),
                           {"type": "Image", "color": PANEL}],
            "children": [
                {"name": "Value", "components": [rect([1, 0.5], [-20, 0], [220, 60], [1, 0.5]),
                                                 text("0", 34, "MiddleRight")]},
                {"name": "Caption", "components": [rect([0, 0.5], [20, 0], [180, 60], [0, 0.5]),
                                                   text(caption, 26, "MiddleLeft")]},
            ],
        })
    col = [0.5, 1]
    signed_in = {
        "name": "LoginButton",
        "components": [rect([0, 0], [0, 0], [0, 0], anchor_max=[1, 1])],
        "children": [
            # The first label under this panel is the save status ("Save", "Saving", ...).
            button("UI_Save", col, [300, -250], [340, 64], "Save", call("OnSaveProgress")),
            button("UI_Load", col, [300, -330], [340, 64], "LOAD", call("OnLoadProgress")),
            button("UI_Leaderboard", col, [300, -410], [340, 64], "LEADERBOARD",
                   call("OnHighScores")),
            button("UI_Achievements", col, [300, -490], [340, 64], "ACHIEVEMENTS",
                   call("OnAchievements")),
        ],
    }
    return {
        "name": "ServicesPage",
        "components": [fill(), {"type": "UI_page3"}],
        "children": [
            title("SERVICES"),
            *total_rows,
            button("GooglePlay", col, [300, -150], [340, 72], "Sign In", call("OnSignIn")),
            signed_in,
            back_button(),
            button("UI_ClearProgress", [1, 0], [-40, 30], [300, 64], "CLEAR PROGRESS",
                   call("ClearPlayerPrefas"), font=24, pivot=[1, 0]),
        ],
    }


def dumps(o, ind=0):
    """Objects and children one per line, each component on a single line."""
    pad = " " * ind
    if isinstance(o, dict) and ("children" in o or "components" in o):
        parts = []
        for k, v in o.items():
            if k == "components":
                inner = (",\n" + pad + "    ").join(json.dumps(c) for c in v)
                parts.append(f'{pad}  "components": [\n{pad}    {inner}\n{pad}  ]')
            elif k == "children":
                inner = ",\n".join(dumps(c, ind + 4) for c in v)
                parts.append(f'{pad}  "children": [\n{inner}\n{pad}  ]')
            else:
                parts.append(f"{pad}  {json.dumps(k)}: {json.dumps(v)}")
        return pad + "{\n" + ",\n".join(parts) + "\n" + pad + "}"
    return pad + json.dumps(o)


# The shop, in page order: (item, display name, star price or None for a starter, kinds).
# A kind is (key suffix, caption, value shown before any purchase, [(level, money price)]).
# A level is the value itself (hit power, clip size, reserve, ...), not a step.
PRICES = [300, 900, 2000, 4500]


def kind(suffix, caption, base, levels):
    return (suffix, caption, base, list(zip(levels, PRICES)))


def weapon(h=None, c=None, a=None):
    out = []
    if h:
        out.append(kind("HitPower", "HIT POWER", h[0], h[1:]))
    if c:
        out.append(kind("Clips", "CLIP SIZE", c[0], c[1:]))
    if a:
        out.append(kind("Ammo", "RESERVE", a[0], a[1:]))
    return out


SHOP = [
    ("Weapon00", "PISTOL", None, weapon(h=[12, 15, 18, 21, 24], c=[12, 15, 18, 21, 24])),
    ("Weapon01", "SMG", None, weapon(h=[8, 10, 12, 14, 16], c=[30, 35, 40, 45, 50],
                                      a=[120, 180, 240, 300, 360])),
    ("Weapon02", "SHOTGUN", 3, weapon(h=[6, 8, 10, 12, 14], c=[8, 10, 12, 14, 16],
                                       a=[40, 60, 80, 100, 120])),
    ("Weapon03", "RIFLE", 5, weapon(h=[14, 17, 20, 23, 26], c=[30, 35, 40, 45, 50],
                                     a=[180, 240, 300, 360, 420])),
    ("Weapon04", "MARKSMAN", 8, weapon(h=[30, 35, 40, 45, 50], c=[10, 12, 14, 16, 18],
                                        a=[60, 80, 100, 120, 140])),
    ("Weapon05", "SLUG GUN", 10, weapon(h=[60, 70, 80, 90, 100], c=[4, 5, 6, 7, 8],
                                         a=[24, 32, 40, 48, 56])),
    ("Weapon06", "FLAMER", 12, weapon(c=[100, 120, 140, 160, 180], a=[200, 300, 400, 500, 600])),
    ("Weapon07", "SNIPER", 15, weapon(h=[40, 43, 46, 48, 50], a=[30, 40, 50, 60, 70])),
    ("Weapon08", "RAIL SNIPER", 18, weapon(h=[80, 90, 100, 110, 120], a=[20, 25, 30, 35, 40])),
    ("Weapon09", "ROCKETS", 21, weapon(a=[8, 10, 12, 14, 16])),
    ("Weapon10", "MINIGUN", 24, weapon(h=[10, 12, 14, 16, 18], c=[200, 250, 300, 350, 400])),
    ("Weapon11", "ARC GUN", 27, weapon(c=[40, 50, 60, 70, 80])),
    ("Weapon12", "CHARGER", 30, []),
    ("Weapon13", "INCENDIARY", 6, weapon(a=[3, 4, 5, 6, 8])),
    ("Weapon14", "SNARE", 9, weapon(a=[3, 4, 5, 6, 8])),
    ("Weapon15", "SMOKE", 12, weapon(a=[3, 4, 5, 6, 8])),
    ("Weapon16", "GRENADE", 14, weapon(a=[3, 4, 5, 6, 8])),
    ("AutoGun", "TURRET", 4, [kind("HitPower", "HIT POWER", 20, [24, 28, 32, 36]),
                              kind("Clips", "CLIP SIZE", 30, [40, 50, 60, 70]),
                              kind("Ammo", "PER LEVEL", 3, [4, 5, 6, 7])]),
    ("Palisade", "PALISADE", None, [kind("Ammo", "LIFE", 10, [15, 20, 30, 40])]),
    ("Slow01", "SLOW TRAP", None, []),
    ("AutoFire", "FIRE UNIT", 10, [kind("Ammo", "PER LEVEL", 1, [2, 3, 4, 5])]),
    ("ElectNet", "ELECTRIC NET", 16, [kind("HitPower", "HIT POWER", 1, [2, 3, 4, 5]),
                                      kind("Clips", "CHARGES", 5, [6, 8, 10, 12]),
                                      kind("Ammo", "PER LEVEL", 1, [2, 3, 4, 5])]),
    ("Armor", "ARMOUR", 2, [kind("Ammo", "ARMOUR", 5, [6, 8, 10, 12])]),
    # Cooldown items: the level is taken off 200 seconds; the panel shows the cooldown.
    ("Armoured", "SHOCK", 7, [kind("HitPower", "COOLDOWN S", 120, [90, 100, 110, 120])]),
    ("Medical", "MEDICAL KIT", 5, [kind("HitPower", "COOLDOWN S", 120, [90, 100, 110, 120])]),
    ("Shoes", "SHOES", 20, []),
]
CALLS = {"HitPower": "SetWeaponHitPower", "Clips": "SetWeaponCLipss", "Ammo": "SetWeaponAmmo",
         "Times": "SetWeaponTimes"}
DARK = [0.1, 0.1, 0.12, 1]
ORANGE = [0.89, 0.51, 0.16, 1]
COLS, CELL, GAP = 7, 104, 6


def item_button(i, item, label, stars):
    col, row = i % COLS, i // COLS
    pos = [30 + col * (CELL + GAP), -100 - row * (CELL + GAP)]
    # Image 0 is the button, image 1 its selection frame; text 0 the star price.
    children = [
        {"name": "Frame", "components": [rect([0, 0], [0, 0], [0, 8], [0.5, 0], [1, 0]),
                                         {"type": "Image", "color": [1, 1, 1, 1],
                                          "raycastTarget": False}]},
        {"name": "Price", "components": [rect([1, 1], [-30, -6], [50, 30], [1, 1]),
                                         text(str(stars or 0), 22, "MiddleRight", DARK,
                                              enabled=stars is not None)]},
        {"name": "Stars", "components": [rect([1, 1], [-4, -6], [26, 26], [1, 1]),
                                         {"type": "Image", "sprite": "Sprites/UI/MenuStar",
                                          "color": DARK, "raycastTarget": False,
                                          "enabled": stars is not None}]},
        {"name": "Name", "components": [rect([0, 0], [0, 12], [-8, -40], [0.5, 0], [1, 1]),
                                        text(label, 15, "MiddleCenter", DARK)]},
    ]
    return {
        "name": item,
        "components": [rect([0, 1], pos, [CELL, CELL], [0, 1]),
                       {"type": "Image", "color": [1, 1, 1, 1]},
                       {"type": "Button",
                        "onClick": [binding("UI_Page2", "UI_Page2", "SelectObject", item)]}],
        "children": children,
    }


def panel(item, label, kinds):
    groups = []
    for g, (suffix, caption, base, levels) in enumerate(kinds):
        buttons = []
        for j, (level, price) in enumerate(levels):
            buttons.append({
                "name": str(level),
                "components": [rect([0, 0.5], [230 + j * 130, 0], [120, 84], [0, 0.5]),
                               {"type": "Image", "color": [0.45, 0.46, 0.5, 1]},
                               {"type": "Button", "interactable": False,
                                "onClick": [binding("UI_Page2", "UI_Page2", CALLS[suffix],
                                                    level)]}],
                # Text 0 the level, text 1 the money price.
                "children": [
                    {"name": "Level", "components": [rect([0, 1], [0, -4], [0, 40], [0.5, 1], [1, 1]),
                                                     text(str(200 - level if item in ("Medical", "Armoured") else level), 26, color=ORANGE)]},
                    {"name": "Price", "components": [rect([0, 0], [8, 6], [0, 30], [0, 0], [1, 0]),
                                                     text(str(price), 20, "MiddleCenter", ORANGE)]},
                ],
            })
        groups.append({
            "name": suffix,
            "components": [rect([0, 1], [20, -90 - g * 120], [740, 100], [0, 1]),
                           text(str(base), 34, "LowerLeft", ORANGE)],
            "children": [{"name": "Caption", "components": [
                rect([0, 1], [0, 0], [220, 40], [0, 1]), text(caption, 22, "UpperLeft")]}] + buttons,
        })
    kids = [{"name": "Heading", "components": [rect([0, 1], [20, -20], [720, 50], [0, 1]),
                                               text(label + " UPGRADES", 30, "MiddleLeft")]}]
    if not groups:
        kids.append({"name": "None", "components": [rect([0, 1], [20, -100], [720, 50], [0, 1]),
                                                    text("Nothing to upgrade.", 24, "MiddleLeft")]})
    return {
        "name": item,
        "components": [fill(), {"type": "UI_Parmater", "_SubButton": [
            {"ref": f"UpgradePage/UI_ParameterPage/{item}/{k[0]}"} for k in kinds]}],
        "children": kids + groups,
    }


def upgrade_page():
    items = [item_button(i, it, label, st) for i, (it, label, st, _) in enumerate(SHOP)]
    panels = [panel(it, label, kinds) for it, label, _, kinds in SHOP]
    right = [0.5, 1]
    return {
        "name": "UpgradePage",
        "components": [fill(), {"type": "UI_Page2", "_AllButtons": [
            {"ref": f"UpgradePage/UI_Items/{it}"} for it, *_ in SHOP]},
                       {"type": "AudioSource", "clip": "Sound/Click", "playOnAwake": False},
                       {"type": "GoogleMobileAds_Reward", "_UI_ADSShow": [
                           {"ref": f"UpgradePage/{b}/UI_AdsReady"}
                           for b in ("UI_ADSMoney", "UI_ADSStars")]}],
        "children": [
            title("UPGRADES"),
            {"name": "MoneyCaption", "components": [rect([1, 1], [-250, -24], [40, 40], [1, 1]),
                                                    text("$", 30, "MiddleRight", ORANGE)]},
            {"name": "GlobleMoney", "components": [rect([1, 1], [-40, -24], [200, 40], [1, 1]),
                                                   text("0", 30, "MiddleRight")]},
            {"name": "StarsCaption", "components": [rect([1, 1], [-250, -64], [40, 40], [1, 1]),
                                                    text("★", 30, "MiddleRight", ORANGE)]},
            {"name": "GlobleStars", "components": [rect([1, 1], [-40, -64], [200, 40], [1, 1]),
                                                   text("0", 30, "MiddleRight")]},
            {"name": "UI_Items", "components": [fill()], "children": items},
            {"name": "UI_VideoPlayer",
             "components": [rect(right, [400, -120], [400, 225], [0.5, 1]),
                            {"type": "RawImage", "color": [0.647, 0.675, 0.667, 1]},
                            {"type": "VideoPlayer", "isLooping": True},
                            {"type": "AudioSource", "playOnAwake": False}]},
            button("UI_Upgrade", right, [400, -400], [400, 72], "UPGRADE SELECTED",
                   [binding("UI_Page2", "UI_Page2", "SetProgram")]),
            # Rewarded ads through the page's own ad component; the badge shows a ready ad.
            ad_button("UI_ADSMoney", right, [295, -500], "+$ (AD)", "DD_Money"),
            ad_button("UI_ADSStars", right, [505, -500], "+★ (AD)", "DD_Stars"),
            {"name": "UI_ParameterPage",
             "components": [rect([0, 1], [20, -90], [790, 520], [0, 1]),
                            {"type": "Image", "color": PANEL},
                            {"type": "Animator", "controller": "Animators/UI_ParameterPage"}],
             "children": panels + [
                 button("UI_CloseParameters", [1, 0], [-20, 20], [160, 56], "CLOSE",
                        [binding("UI_Page2", "UI_Page2", "SetProgram")], font=22,
                        pivot=[1, 0])]},
            back_button(),
        ],
    }


VIDEO_COLOURS = ["#1b2838", "#e8a33d", "#3d8ee8", "#e84a3d", "#5ec46a", "#b35ee8"]
PATTERNS = ["sweep", "stripes", "pulse", "checker"]


def videos():
    for i, (item, *_rest) in enumerate(SHOP):
        yield f"Videos/{item}.json", {
            "pattern": PATTERNS[i % len(PATTERNS)], "width": 160, "height": 90, "frameRate": 15,
            "length": 3, "colors": ["#1b2838", VIDEO_COLOURS[1 + i % (len(VIDEO_COLOURS) - 1)]],
            "seed": i}


def write(path, obj):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(dumps(obj) + "\n")


if __name__ == "__main__":
    write("Prefabs/UI/ServicesPage.json", services_page())
    write("Prefabs/UI/UpgradePage.json", upgrade_page())
    for path, video in videos():
        if os.path.exists(os.path.join(ROOT, path)):
            continue  # a video made by hand stays
        with open(os.path.join(ROOT, path), "w") as f:
            f.write(json.dumps(video) + "\n")
