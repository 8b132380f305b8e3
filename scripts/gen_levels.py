#!/usr/bin/env python3
"""Writes assets/scenes/Level03.json .. Level17.json and the build list from the table below.

The game reads only the generated JSON; run this after changing a level and commit its output:
    python3 scripts/gen_levels.py
Routes: each start point walks its own chain of way points to the end point. A way point is a
node (its box is the area a monster aims into) with a "NavPoint" trigger at the previous point
of the chain, so touching that trigger sends the walker on to the node.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')


def dumps(v, indent=0, width=100):
    """JSON with short lists and objects on one line, as the hand-written scenes are."""
    one = json.dumps(v, ensure_ascii=False)
    if len(one) + indent <= width or not isinstance(v, (list, dict)) or not v:
        return one
    pad = ' ' * (indent + 2)
    if isinstance(v, list):
        return '[\n' + ',\n'.join(pad + dumps(x, indent + 2, width) for x in v) + '\n' + ' ' * indent + ']'
    items = [pad + json.dumps(k, ensure_ascii=False) + ': ' + dumps(x, indent + 2, width) for k, x in v.items()]
    return '{\n' + ',\n'.join(items) + '\n' + ' ' * indent + '}'


def wave(*counts):
    """A wave as counts by kind: wave(5, 0, 2) is five of kind 0 and two of kind 2."""
    c = list(counts)
    while c and c[-1] == 0:
        c.pop()
    return ','.join(str(n) for n in c) or '0'


def stage(*waves):
    return '/'.join(waves)


# Each level: name, look, size, routes (one per start point, from the start to just before the
# end), obstacles, zones and the schedule. Kinds: 0 Walker, 1 Runner, 2 Brute, 3 Boomer,
# 4 Spitter, 5 Shell, 6 Splitter, 7 Joker, 8 Brood, 9 Stalker, 10 Titan.
LEVELS = [
    dict(index=3, name='Level03', title='Ashen Ford', new='Spitters (kind 4): poison that only hits the player',
         ground='#8a8478', wall='#5e5a54', rock='#6f6a62', fog=[0.62, 0.6, 0.57], fogRange=[25, 120],
         light=dict(rot=[45, 20, 0], intensity=1.0, color=[1.0, 0.95, 0.88]), half=38,
         lives=20, money=2000, end=[0, -30],
         routes=[[[0, 30], [6, 8]]],
         rocks=[[-8, 6, 3, 2, 6], [14, -8, 4, 2, 3], [-18, -14, 2, 3, 8]],
         zones=[],
         schedule=[stage(wave(4), wave(4, 2)), stage(wave(5, 2), wave(3, 2, 0, 0, 2)),
                   stage(wave(6, 3, 0, 0, 2), wave(4, 2, 0, 1, 3)), stage(wave(8, 4, 1, 1, 3), wave(6, 4, 0, 2, 4))]),
    dict(index=4, name='Level04', title='Mudflats', new='Shells (kind 5): armour over the body, aim for the head; a slow mud zone',
         ground='#6b5a41', wall='#4a3d2c', rock='#7a6a50', fog=[0.5, 0.45, 0.38], fogRange=[20, 110],
         light=dict(rot=[55, 140, 0], intensity=0.95, color=[1.0, 0.9, 0.75]), half=40,
         lives=20, money=2200, end=[0, -32],
         routes=[[[-24, 30], [-20, 6], [4, -6]]],
         rocks=[[-4, 14, 6, 2, 2], [20, 4, 2, 3, 10], [-30, -10, 5, 2, 5]],
         zones=[dict(tag='Slow', at=[-20, 6], size=[10, 10], color='#4a3a22')],
         schedule=[stage(wave(5, 2), wave(3, 0, 0, 0, 0, 2)), stage(wave(6, 2, 0, 1), wave(4, 2, 0, 0, 2, 2)),
                   stage(wave(6, 4, 1, 1, 0, 2), wave(5, 3, 0, 2, 3, 3)),
                   stage(wave(8, 4, 1, 2, 2, 3), wave(6, 4, 1, 2, 3, 4))]),
    dict(index=5, name='Level05', title='Twin Gates', new='Splitters (kind 6): shooting a pod sheds a biter; two start points',
         ground='#7f8f6a', wall='#5a6650', rock='#8c9a78', fog=[0.6, 0.68, 0.6], fogRange=[30, 130],
         light=dict(rot=[40, -60, 0], intensity=1.1, color=[0.95, 1.0, 0.92]), half=42,
         lives=18, money=2400, end=[0, -34],
         routes=[[[-28, 32], [-14, 10]], [[28, 32], [14, 10]]],
         rocks=[[0, 14, 8, 3, 3], [-26, -6, 3, 2, 10], [26, -6, 3, 2, 10], [0, -12, 4, 2, 2]],
         zones=[],
         schedule=[stage(wave(6, 2), wave(4, 2, 0, 0, 0, 0, 2)), stage(wave(6, 3, 0, 1, 2), wave(4, 2, 0, 0, 0, 2, 3)),
                   stage(wave(8, 3, 1, 1, 2, 2), wave(6, 3, 0, 2, 2, 2, 3)),
                   stage(wave(8, 4, 1, 2, 3, 2, 3), wave(6, 4, 1, 2, 2, 3, 4)),
                   stage(wave(10, 5, 2, 2, 3, 3, 4), wave(8, 5, 1, 3, 3, 3, 5))]),
    dict(index=6, name='Level06', title='Jester Pass', new='Jokers (kind 7): they attack what they touch and ignore slow zones; a corridor for a palisade',
         ground='#9c7b5c', wall='#6e503a', rock='#a88a6a', fog=[0.72, 0.6, 0.5], fogRange=[25, 125],
         light=dict(rot=[35, 100, 0], intensity=1.15, color=[1.0, 0.88, 0.72]), half=44,
         lives=18, money=2600, end=[0, -36],
         routes=[[[-30, 34], [-4, 14], [0, -6]], [[30, 34], [4, 14], [0, -6]]],
         corridor=dict(x=0, z0=-20, z1=6, gap=5),
         rocks=[[-30, -4, 4, 2, 6], [30, -4, 4, 2, 6]],
         zones=[dict(tag='Slow', at=[0, 20], size=[12, 6], color='#5a4632')],
         schedule=[stage(wave(6, 3), wave(4, 2, 0, 0, 0, 0, 0, 2)), stage(wave(6, 3, 0, 1, 2), wave(4, 2, 0, 0, 0, 2, 2, 3)),
                   stage(wave(8, 4, 1, 1, 2, 2, 0, 2), wave(6, 3, 0, 2, 2, 2, 2, 3)),
                   stage(wave(8, 4, 1, 2, 3, 2, 3, 3), wave(6, 4, 1, 2, 2, 3, 3, 4)),
                   stage(wave(10, 5, 2, 2, 3, 3, 3, 4), wave(8, 6, 1, 3, 3, 3, 4, 5))]),
    dict(index=7, name='Level07', title='Cinder Field', new='Stalkers (kind 9): fast and tough; a burning patch hurts what walks through it',
         ground='#5a3a30', wall='#3a2620', rock='#6a4236', fog=[0.45, 0.3, 0.26], fogRange=[18, 100],
         light=dict(rot=[30, -120, 0], intensity=1.0, color=[1.0, 0.7, 0.55]), half=44,
         lives=16, money=2800, end=[0, -36],
         routes=[[[-32, 30], [-24, 4], [-6, -10]], [[32, 30], [20, 12], [6, -10]]],
         rocks=[[0, 20, 10, 3, 4], [-12, -2, 2, 2, 8], [30, -10, 6, 2, 4]],
         zones=[dict(tag='Fire', at=[-24, 4], size=[8, 8], color='#d2561e')],
         schedule=[stage(wave(6, 3), wave(4, 2, 0, 0, 0, 0, 0, 0, 0, 1)),
                   stage(wave(6, 3, 1, 1, 2), wave(4, 2, 0, 0, 0, 2, 2, 0, 0, 2)),
                   stage(wave(8, 4, 1, 1, 2, 2, 2), wave(6, 3, 0, 2, 2, 2, 2, 2, 0, 2)),
                   stage(wave(8, 4, 1, 2, 3, 2, 3, 2), wave(6, 4, 1, 2, 2, 3, 2, 2, 0, 3)),
                   stage(wave(10, 5, 2, 2, 3, 3, 3, 3), wave(8, 5, 1, 3, 3, 3, 3, 3, 0, 3)),
                   stage(wave(10, 6, 2, 3, 3, 3, 3, 3, 0, 3), wave(8, 6, 2, 3, 4, 3, 4, 4, 0, 4))]),
    dict(index=8, name='Level08', title='Brood Marsh', new='the Brood (kind 8): a boss that costs five lives at the gate; a poison marsh',
         ground='#48603e', wall='#2f4028', rock='#5a6e4c', fog=[0.4, 0.5, 0.38], fogRange=[15, 95],
         light=dict(rot=[60, 30, 0], intensity=0.9, color=[0.85, 1.0, 0.8]), half=46,
         lives=16, money=3000, end=[0, -38],
         routes=[[[-34, 34], [-30, 8], [-10, -14]], [[34, 34], [28, 6], [10, -14]]],
         rocks=[[0, 8, 12, 3, 3], [-18, 22, 3, 2, 6], [18, 22, 3, 2, 6]],
         zones=[dict(tag='Du', at=[-16, -26], size=[10, 8], color='#6aa03a'), dict(tag='Slow', at=[-30, 8], size=[8, 10], color='#3a4a2a')],
         schedule=[stage(wave(6, 3, 0, 1), wave(4, 2, 0, 0, 2, 0, 0, 0, 0, 1)),
                   stage(wave(6, 3, 1, 1, 2, 2), wave(4, 2, 0, 0, 0, 2, 2, 2, 1)),
                   stage(wave(8, 4, 1, 1, 2, 2, 2, 2), wave(6, 3, 0, 2, 2, 2, 2, 2, 0, 2)),
                   stage(wave(8, 4, 1, 2, 3, 2, 3, 2, 1), wave(6, 4, 1, 2, 2, 3, 2, 2, 0, 3)),
                   stage(wave(10, 5, 2, 2, 3, 3, 3, 3, 0, 2), wave(8, 5, 1, 3, 3, 3, 3, 3, 1, 3)),
                   stage(wave(10, 6, 2, 3, 3, 3, 3, 3, 1, 3), wave(8, 6, 2, 3, 4, 3, 4, 4, 1, 4))]),
]


def tier(L):
    """Later levels: every kind, more waves and more of each as the index grows."""
    g = L - 8
    d = min(g, 5)  # the waves stop thickening after Level13; the last levels grow in length
    def w(scale, extra=0):
        n = lambda base: max(0, int(round(base * scale)))
        counts = [n(10 + 2 * d), n(6 + d), n(2 + d / 3), n(3 + d / 2), n(3 + d / 2), n(3 + d / 2),
                  n(3 + d / 2), n(3 + d / 2), n(0.4 + g / 6), n(3 + d / 2), n(extra)]
        return wave(*counts)
    stages = []
    nstages = 6 + g // 2 + 1
    for s in range(nstages):
        f = 0.5 + 0.45 * s / max(1, nstages - 1)
        titan = 1 if (L >= 11 and s >= nstages - 2) else 0
        if L >= 15 and s == nstages - 1:
            titan = 2
        stages.append(stage(w(f * 0.5), w(f * 0.6, titan)))
    return stages


LOOKS = {
    9: ('Salt Basin', '#c9c2b0', '#948c7a', '#b0a894', [0.85, 0.82, 0.76], [35, 150], [50, -150, 0], 1.25, [1.0, 1.0, 0.95]),
    10: ('Frost Road', '#d6dde4', '#8a96a2', '#aab6c2', [0.8, 0.86, 0.92], [20, 110], [25, 60, 0], 0.95, [0.85, 0.9, 1.0]),
    11: ('Red Canyon', '#a0522d', '#6a321a', '#b8643a', [0.7, 0.45, 0.32], [25, 130], [40, 170, 0], 1.2, [1.0, 0.82, 0.66]),
    12: ('Night Quarry', '#3c4250', '#262a34', '#50586a', [0.2, 0.24, 0.32], [12, 85], [65, -80, 0], 0.7, [0.7, 0.78, 1.0]),
    13: ('Sulphur Vents', '#a8a040', '#6a6424', '#c0b858', [0.7, 0.7, 0.4], [18, 100], [45, 80, 0], 1.05, [1.0, 1.0, 0.7]),
    14: ('Grey Harbour', '#6a7478', '#40484c', '#7c8a90', [0.55, 0.6, 0.64], [15, 100], [35, -20, 0], 0.9, [0.9, 0.95, 1.0]),
    15: ('Obsidian Steps', '#2a2426', '#141012', '#46383c', [0.3, 0.2, 0.22], [16, 95], [55, 120, 0], 0.85, [1.0, 0.6, 0.5]),
    16: ('Verdant Ruin', '#3f7a3a', '#2a4a26', '#5a8a50', [0.5, 0.66, 0.5], [22, 120], [42, -40, 0], 1.1, [0.95, 1.0, 0.85]),
    17: ('Last Vault', '#5a4a6a', '#32283e', '#78648a', [0.42, 0.36, 0.5], [20, 110], [50, 10, 0], 1.0, [1.0, 0.9, 1.0]),
}


# The normal view's camera behind the player, over the middle of the field (metres; pitch in
# degrees below the horizon; a narrow field of view, so the far end of the field is not lost
# in the distance). From the start it shows the gate at the bottom of the picture and the start
# points at the top. Fog moves away with the camera by fogShift, so the ground around the player
# is as clear as before. A level may give its own as 'view'.
VIEW = dict(height=23.5, back=38, pitch=25, fov=45, fogShift=26)
FAR_FOG = 0.6


def later(L):
    title, ground, wall, rock, fog, fogRange, rot, inten, col = LOOKS[L]
    half = 44 + (L - 9)  # 44 .. 52
    e = -(half - 6)
    starts = 3 if L < 13 else 4
    # Start points spread along the far edge; each route winds in two or three way points.
    xs = [-(half - 8) + i * (2 * (half - 8)) / (starts - 1) for i in range(starts)]
    routes = []
    for i, x in enumerate(xs):
        side = -1 if x < 0 else 1
        bend = 12 + 3 * ((L + i) % 3)
        pts = [[round(x), half - 8], [round(x * 0.55 + side * bend * 0.3), round(half * 0.35)],
               [round(-side * bend * 0.5 + x * 0.2), round(-half * 0.05)]]
        if L >= 12:
            pts.append([round(x * 0.15), round(e * 0.55)])
        routes.append(pts)
    kinds_zone = ['Slow', 'Fire', 'Du', 'Tragect']
    zones = []
    for j in range(1 + (L - 9) // 3):
        tag = kinds_zone[(L + j) % 4]
        r = routes[j % len(routes)]
        # Poison hurts only the player: it lies on the far side from where the player starts,
        # which is right of the gate, so standing guard does not mean standing in it.
        at = r[1] if tag != 'Du' else [max(-abs(r[2][0]) - 12, -(half - 8)), r[2][1] - 10]
        if tag == 'Tragect':
            at = [-10, e + 16]  # the lure holds what it draws: in the open, in sight of the gate
        zones.append(dict(tag=tag, at=at, size=[9, 9],
                          color={'Slow': '#4a3a22', 'Fire': '#d2561e', 'Du': '#6aa03a', 'Tragect': '#c8b040'}[tag]))
    rocks = []
    for k in range(5 + (L % 4)):
        a = (k * 2.399 + L) % (2 * math.pi)
        rr = half * (0.3 + 0.5 * ((k * 37 + L * 11) % 10) / 10)
        rocks.append([round(math.cos(a) * rr), round(math.sin(a) * rr * 0.6), 2 + (k + L) % 4, 2 + k % 2, 2 + (k * 3 + L) % 6])
    new = {9: 'every kind so far on three routes; a lure zone draws monsters aside',
           10: 'three routes and longer stages', 11: 'the Titan (kind 10) in the last stages',
           12: 'four way points per route', 13: 'four start points', 14: 'more zones',
           15: 'two Titans in the last stage', 16: 'longer waves', 17: 'the last level: the longest schedule'}[L]
    lvl = dict(index=L, name='Level%02d' % L, title=title, new=new, ground=ground, wall=wall, rock=rock, fog=fog,
               fogRange=fogRange, light=dict(rot=rot, intensity=inten, color=col), half=half,
               # The longest levels (from Level14) leave more room for what slips through.
               lives=20 - (L - 9) // 3 if L < 14 else 30, money=3000 + 250 * (L - 9), end=[0, e],
               routes=routes, rocks=rocks, zones=zones, schedule=tier(L))
    if L in (10, 14, 17):
        lvl['corridor'] = dict(x=0, z0=e + 5, z1=e + 13, gap=5)
        # The player starts beyond the corridor, further from the gate: a steeper, wider view
        # over the corridor's walls, which would hide the player's feet from the flat one.
        lvl['view'] = dict(height=27, back=33, pitch=35, fov=60, fogShift=24)
    return lvl


for L in range(9, 18):
    LEVELS.append(later(L))



def box(name, tag, layer, pos, scale, color, walkable=True):
    o = {'name': name, 'tag': tag, 'layer': layer, 'position': pos, 'scale': scale, 'components': [
        {'type': 'BoxCollider', 'walkable': walkable}, {'type': 'MeshFilter', 'mesh': 'box'},
        {'type': 'MeshRenderer', 'material': 'Materials/Greybox', 'color': color}]}
    return o


def look(name, pos, scale, color, active=True):
    o = {'name': name, 'position': pos, 'scale': scale, 'components': [
        {'type': 'MeshFilter', 'mesh': 'box'}, {'type': 'MeshRenderer', 'material': 'Materials/Greybox', 'color': color}]}
    if not active:
        o['active'] = False
    return o


def prop(name, at, turn, color):
    """A destructible barricade beside a route: it carves the navmesh and stops what touches it."""
    return {'name': name, 'tag': 'SceneAct', 'layer': 11, 'position': at, 'rotation': [0, turn, 0], 'components': [
        {'type': 'BoxCollider', 'size': [3, 1.6, 1.2], 'center': [0, 0.8, 0]},
        {'type': 'NavMeshObstacle', 'size': [3, 1.6, 1.2], 'center': [0, 0.8, 0], 'carving': True},
        {'type': 'SceneAct', '_SetLife': 100, '_Price': 0}],
        'children': [
            {'name': 'A', 'children': [look('Crate', [-0.75, 0.6, 0], [1.4, 1.2, 1.2], '#8a6a3a'),
                                      look('Crate2', [0.75, 0.6, 0], [1.4, 1.2, 1.2], '#7a5a2e'),
                                      look('Plank', [0, 1.3, 0], [3, 0.2, 0.4], color)]},
            {'name': 'B', 'active': False, 'children': [look('Crate', [-0.75, 0.6, 0], [1.4, 1.2, 1.2], '#6a4e2a'),
                                                         look('Broken', [0.75, 0.35, 0.1], [1.2, 0.7, 1.0], '#5a4222')]},
            {'name': 'C', 'active': False, 'children': [look('Rubble', [0, 0.2, 0], [2.6, 0.4, 1.0], '#4a3620')]},
            {'name': 'E', 'active': False, 'children': [
                {'name': 'Spark', 'position': [0, 1.2, -0.7], 'scale': [0.5, 0.5, 0.5], 'components': [
                    {'type': 'MeshFilter', 'mesh': 'sphere'},
                    {'type': 'MeshRenderer', 'material': 'Materials/Greybox', 'color': '#ffb030', 'castShadows': False}]}]}]}


def props_for(routes, count):
    """Barricades a few metres beside the first leg of each route, turned along it."""
    out = []
    for r in routes[:count]:
        (ax, az), (bx, bz) = r[0], r[1]
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz) or 1
        nx, nz = -dz / length, dx / length
        out.append([round(mx + nx * 6, 1), round(mz + nz * 6, 1), round(math.degrees(math.atan2(dx, dz)))])
    return out


def build(l):
    h = l['half']
    rx, ry, _ = l['light']['rot']
    fwd = [math.cos(math.radians(rx)) * math.sin(math.radians(ry)), -math.sin(math.radians(rx)),
           math.cos(math.radians(rx)) * math.cos(math.radians(ry))]
    objs = [
        {'name': 'Directional Light', 'rotation': l['light']['rot'], 'components': [
            {'type': 'Light', 'lightType': 'directional', 'color': l['light']['color'],
             'intensity': l['light']['intensity'], 'shadows': 'soft'}]},
        {'name': 'Shadow Camera', 'position': [round(-f * 60, 2) for f in fwd], 'rotation': l['light']['rot'],
         'components': [
             {'type': 'Camera', 'orthographic': True, 'orthographicSize': round(h * 1.4), 'nearClipPlane': 1,
              'farClipPlane': 120, 'cullingMask': 1057536, 'depth': -1, 'backgroundColor': [1, 1, 1, 1]},
             {'type': 'MoblieShadow', 'shadowShader': 'ShadowDepth'}]},
        {'name': 'ShowFPS', 'components': [{'type': 'ShowFPS', 'enabled': False}]},
        box('Ground', 'Ground', 10, [0, -0.5, 0], [2 * h + 2, 1, 2 * h + 2], l['ground']),
        box('Wall_N', 'Stone', 11, [0, 2, h + 0.5], [2 * h + 2, 4, 1], l['wall']),
        box('Wall_S', 'Stone', 11, [0, 2, -h - 0.5], [2 * h + 2, 4, 1], l['wall']),
        box('Wall_E', 'Stone', 11, [h + 0.5, 2, 0], [1, 4, 2 * h], l['wall']),
        box('Wall_W', 'Stone', 11, [-h - 0.5, 2, 0], [1, 4, 2 * h], l['wall']),
    ]
    for i, (x, z, sx, sy, sz) in enumerate(l['rocks']):
        objs.append(box('Rock%02d' % (i + 1), 'Stone', 11, [x, sy / 2, z], [sx, sy, sz], l['rock']))
    if 'corridor' in l:
        c = l['corridor']
        length = c['z1'] - c['z0']
        mid = (c['z0'] + c['z1']) / 2
        for side, name in ((-1, 'CorridorWall_W'), (1, 'CorridorWall_E')):
            width = h - c['gap'] / 2
            objs.append(box(name, 'Stone', 11, [side * (c['gap'] / 2 + width / 2), 1.5, mid], [width, 3, length], l['wall']))
    for i, z in enumerate(l['zones']):
        sx, sz = z['size']
        objs.append({'name': '%sZone%02d' % (z['tag'], i + 1), 'tag': z['tag'], 'position': [z['at'][0], 1, z['at'][1]],
                     'components': [{'type': 'BoxCollider', 'isTrigger': True, 'size': [sx, 2, sz]}],
                     'children': [{'name': 'Look', 'position': [0, -0.97, 0], 'scale': [sx, 0.06, sz], 'components': [
                         {'type': 'MeshFilter', 'mesh': 'box'},
                         {'type': 'MeshRenderer', 'material': 'Materials/Greybox', 'color': z['color'], 'castShadows': False}]}]})
    for i, (x, z, turn) in enumerate(l.get('props', [])):
        objs.append(prop('Barricade%02d' % (i + 1), [x, 0, z], turn, l['rock']))
    n = len(l['routes'])
    objs.append({'name': 'MonsterSource', 'rotation': [0, 180, 0], 'components': [
        {'type': 'MonsterSource', '_SceneLife': l['lives'], '_StartMoney': l['money'], 'SceneSet': l['schedule'],
         '_MonsterPos': [{'ref': 'MonsterPos%d' % i} for i in range(n)]}]})
    for i, r in enumerate(l['routes']):
        sx, sz = r[0]
        g = {'name': 'MonsterPos%d' % i, 'position': [sx, 0, min(sz + 8, h - 3)], 'children': [
            {'name': 'P1', 'position': [-3, 0, -1]}, {'name': 'P2', 'position': [3, 0, 1]}, {'name': 'P3', 'position': [0, 0, 2]}]}
        if i > 0:
            g['active'] = False
        objs.append(g)
    for i, r in enumerate(l['routes']):
        objs.append({'name': 'StartPos%d' % i, 'position': [r[0][0], 0, r[0][1]]})
    ways = []
    ex, ez = l['end']
    for i, r in enumerate(l['routes']):
        chain = r + [[ex, ez]]
        for k in range(1, len(chain)):
            px, pz = chain[k]
            qx, qz = chain[k - 1]
            last = k == len(chain) - 1
            ways.append({'name': 'Way%d_%d' % (i, k), 'position': [px, 0, pz],
                         'components': [{'type': 'BoxCollider', 'enabled': False, 'size': [4, 1, 4] if last else [6, 1, 6]}],
                         'children': [{'name': 'NavPoint', 'tag': 'NavPoint', 'position': [qx - px, 1.5, qz - pz],
                                       'components': [{'type': 'BoxCollider', 'isTrigger': True, 'size': [8, 3, 8]}]}]})
    objs.append({'name': 'Way', 'children': ways})
    objs.append({'name': 'EndPoint', 'tag': 'EndPoint', 'position': [ex, 1.5, ez],
                 'components': [{'type': 'BoxCollider', 'isTrigger': True, 'size': [10, 3, 6]}],
                 'children': [{'name': 'Gate', 'position': [0, -1.45, 0], 'scale': [10, 0.1, 6], 'components': [
                     {'type': 'MeshFilter', 'mesh': 'box'},
                     {'type': 'MeshRenderer', 'material': 'Materials/Greybox', 'color': '#b03020', 'castShadows': False}]}]})
    player = [ex + 8, 0, ez + 12]
    if 'corridor' in l and l['corridor']['z0'] <= player[2] <= l['corridor']['z1'] + 2:
        player = [4, 0, l['corridor']['z1'] + 4]  # in front of the gap, not inside a wall
    objs.append({'template': 'Prefabs/Players/Player01', 'position': player, 'rotation': [0, -30, 0], 'overrides': {
        'Body': {'components': {'PlayerWeapons': {'_UI_Shock': {'ref': 'Canvas/UI_Left/UI_Shock'}}}}}})
    view = l.get('view', VIEW)
    objs.append({'template': 'Prefabs/Players/CameraRoot', 'position': player, 'overrides': {
        'MainCamera': {'position': [-player[0], view['height'], -view['back']], 'rotation': [view['pitch'], 0, 0],
                       'components': {'Camera': {'fieldOfView': view['fov']}}}}})
    objs.append({'template': 'Prefabs/UI/HUD', 'overrides': {
        '': {'components': {'UI_Canvas': {'StartPos': [{'ref': 'StartPos%d' % i} for i in range(n)],
                                          'EndPos': [{'ref': 'EndPoint'}]}}},
        'Controls/UI_Auto_Sight': {'components': {'UI_ToggleSwith': {'_SwithObjects': [
            {'ref': 'Canvas/Controls/UI_AimStick'}, {'ref': 'Canvas/Controls/UI_sightFire'},
            {'ref': 'Canvas/Controls/UI_sightFireLeft'}, {'ref': 'Canvas/Controls/UI_forntsight'},
            {'ref': 'CameraRoot/MainCamera'}, {'ref': 'Player/Body/Camera'}]}}}}})
    # Fog moves away with the camera; and it thins out far enough that the start points, at the
    # top of the picture, are at most FAR_FOG in it.
    p = math.radians(view['pitch'])
    cam = [0, view['height'], player[2] - view['back']]
    deepest = max((g['position'][2] - cam[2]) * math.cos(p) + (cam[1] - g['position'][1]) * math.sin(p)
                  for g in objs if g.get('name', '').startswith('MonsterPos'))
    start = l['fogRange'][0] + view['fogShift']
    end = max(l['fogRange'][1] + view['fogShift'], math.ceil(start + (deepest - start) / FAR_FOG))
    fog = {'color': l['fog'], 'start': start, 'end': end}
    return {'name': l['name'], 'title': l['title'], 'settings': {'fog': fog}, 'objects': objs}


def main():
    for l in LEVELS:
        if l['index'] >= 7:
            l['props'] = props_for(l['routes'], 2 if l['index'] < 12 else 4)
    for l in LEVELS:
        scene = build(l)
        scene.pop('title')
        with open(os.path.join(ROOT, 'scenes', l['name'] + '.json'), 'w') as f:
            f.write(dumps(scene) + '\n')
    names = ['scenes/Loading', 'scenes/Menu', 'scenes/Level02'] + ['scenes/' + l['name'] for l in LEVELS]
    with open(os.path.join(ROOT, 'scenes', 'build.json'), 'w') as f:
        f.write(json.dumps({'scenes': names}) + '\n')


def world_pos(chain):
    x = y = z = 0
    for o in chain:
        px, py, pz = o.get('position', [0, 0, 0])
        x, y, z = x + px, y + py, z + pz
    return [x, y, z]


ZONE_TAGS = ('Slow', 'Fire', 'Du', 'Smoke', 'Tragect')


def summary(scene):
    """The facts of a level that docs/levels.md shows (and its test reads back from the scene)."""
    objs = {o.get('name'): o for o in scene['objects']}
    src = next(c for c in objs['MonsterSource']['components'] if c['type'] == 'MonsterSource')
    kinds = set()
    for st in src['SceneSet']:
        for wv in st.split('/'):
            for k, n in enumerate(wv.split(',')):
                if int(n) > 0:
                    kinds.add(k)
    # Routes: from each start point, follow the NavPoint triggers to the end point.
    navs = []
    for way in objs['Way']['children']:
        for ch in way.get('children', []):
            if ch.get('tag') == 'NavPoint':
                size = next(c['size'] for c in ch['components'] if c['type'] == 'BoxCollider')
                navs.append((world_pos([objs['Way'], way, ch]), size, world_pos([objs['Way'], way])))
    end = objs['EndPoint']
    end_at = end['position']
    end_size = next(c['size'] for c in end['components'] if c['type'] == 'BoxCollider')
    inside = lambda p, c, s: abs(p[0] - c[0]) <= s[0] / 2 and abs(p[2] - c[2]) <= s[2] / 2
    routes = []
    starts = sorted(n for n in objs if n and n.startswith('StartPos'))
    for name in starts:
        p, steps = objs[name]['position'], 0
        while not inside(p, end_at, end_size) and steps < 20:
            p = next(t for (c, s, t) in navs if inside(p, c, s))
            steps += 1
        routes.append(steps)
    zones = sorted({o['tag'] for o in scene['objects'] if o.get('tag') in ZONE_TAGS})
    props = sum(1 for o in scene['objects'] if o.get('tag') == 'SceneAct')
    return dict(groups=len(src['_MonsterPos']), routes=routes, stages=len(src['SceneSet']),
                zones=zones, props=props,
                kinds=sorted(kinds), lives=src['_SceneLife'], money=src['_StartMoney'])


LEVEL02 = dict(title='Gatehouse', new='the first level: Walkers, Runners, a Brute and Boomers; a second group opens; three barricades off the routes')


def write_doc(rows):
    out = ['# Levels', '',
           'Build indices 2 to 17. Written by `scripts/gen_levels.py`; the level tests read the scenes and',
           'check this table against them (routes: way points walked from each start point to the end).', '',
           '| index | scene | name | routes | spawn groups | stages | kinds | lives | start money | zones | props | new |',
           '|---|---|---|---|---|---|---|---|---|---|---|---|']
    for index, name, title, new, s in rows:
        out.append('| %d | %s | %s | %s | %d | %d | %s | %d | %d | %s | %d | %s |' % (
            index, name, title, ', '.join(str(r) for r in s['routes']), s['groups'], s['stages'],
            ' '.join(str(k) for k in s['kinds']), s['lives'], s['money'], ' '.join(s['zones']) or '-',
            s['props'], new))
    out += ['', 'Kinds: 0 Walker, 1 Runner, 2 Brute, 3 Boomer, 4 Spitter, 5 Shell, 6 Splitter, 7 Joker,',
            '8 Brood, 9 Stalker, 10 Titan. Lives and start money are the scene\'s values at difficulty 1.',
            'Zones are trigger areas by tag: Slow (mud), Fire (burning ground), Du (poison, hurts the player only),',
            'Tragect (a lure that draws monsters to its centre). Props are `SceneAct` barricades beside the routes.', '']
    with open(os.path.join(ROOT, '..', 'docs', 'levels.md'), 'w') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()
    rows = [(2, 'Level02', LEVEL02['title'], LEVEL02['new'],
             summary(json.load(open(os.path.join(ROOT, 'scenes', 'Level02.json')))))]
    for l in LEVELS:
        rows.append((l['index'], l['name'], l['title'], l['new'],
                     summary(json.load(open(os.path.join(ROOT, 'scenes', l['name'] + '.json'))))))
    write_doc(rows)
