// A small skeleton written by hand: four bones in a chain, three slots, a
// region, a mesh, a bounding box and a clipping attachment, and two
// animations with event keys. The world transforms in the tests are worked
// out from these numbers.
#pragma once

#include <string>

// root (0, 0)
//   hip    at (10, 0) of root, rotated 90, length 20
//     arm  at (20, 0) of hip
//       hand at (10, 0) of arm, rotated -90, x scale 2
inline const std::string kSkeletonJson = R"({
  "skeleton": {"spine": "3.8.99", "width": 64, "height": 32, "unknownField": true},
  "bones": [
    {"name": "root"},
    {"name": "hip", "parent": "root", "x": 10, "rotation": 90, "length": 20},
    {"name": "arm", "parent": "hip", "x": 20, "length": 10},
    {"name": "hand", "parent": "arm", "x": 10, "rotation": -90, "scaleX": 2}
  ],
  "slots": [
    {"name": "body", "bone": "hip", "color": "ff0000ff", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "armmesh", "blend": "additive"},
    {"name": "hitbox", "bone": "root", "attachment": "box", "dark": "102030"}
  ],
  "ik": [],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"width": 16, "height": 32}},
      "arm": {"armmesh": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1],
                          "triangles": [0, 1, 2], "vertices": [0, 0, 4, 0, 4, 4], "hull": 3}},
      "hitbox": {
        "box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-5, -5, 5, -5, 5, 5, -5, 5]},
        "clip": {"type": "clipping", "end": "arm", "vertexCount": 3, "vertices": [0, 0, 8, 0, 0, 8]}
      }
    }},
    {"name": "red", "attachments": {"body": {"body": {"width": 16, "height": 32, "color": "ff8080ff"}}}}
  ],
  "events": {"step": {"int": 7, "string": "pad"}, "wave": {}},
  "animations": {
    "walk": {
      "bones": {"hip": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 60}]}},
      "events": [{"time": 1, "name": "step", "int": 3}]
    },
    "wave": {
      "bones": {"arm": {"translate": [{"time": 0}, {"time": 1.5, "x": 15, "y": 0}]}},
      "slots": {"body": {"color": [{"time": 0, "color": "00ff00ff", "curve": "stepped"},
                                   {"time": 1.5, "color": "0000ffff"}]}},
      "events": [{"time": 0.5, "name": "wave", "string": "hi"}]
    }
  }
})";

inline const std::string kSkeletonAtlas = R"(
page.png
size: 64, 32
format: RGBA8888
filter: Linear, Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 16, 32
  orig: 16, 32
  offset: 0, 0
  index: -1
armmesh
  bounds: 16, 0, 32, 16
)";
