#!/usr/bin/env python3
"""Writes the menu's services page template (assets/Prefabs/UI/ServicesPage.json).

The page is laid out for the 1280x720 reference canvas of the menu. Run from anywhere:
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


def back_button():
    return button("UI_Back", [0, 0], [40, 30], [220, 64], "BACK",
                  [binding("UI_Pages", "PageSwitch", "Show", 0)], pivot=[0, 0])


def title(t):
    return {"name": "Title",
            "components": [rect([0.5, 1], [0, -20], [800, 60], [0.5, 1]), text(t, 44, color=TITLE)]}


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


def write(path, obj):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(dumps(obj) + "\n")


if __name__ == "__main__":
    write("Prefabs/UI/ServicesPage.json", services_page())
