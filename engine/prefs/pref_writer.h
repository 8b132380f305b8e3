#pragma once
// Writes one preference when its operation is called: lets scene data bind a
// button or an animation event straight to the store (settings pages, tools).

#include <string>

#include "engine/core/component.h"

namespace cv {

class PrefWriter : public Component {
    CV_COMPONENT(PrefWriter)
  public:
    std::string key;  // the preference written

    void WriteInt(int v);
    void WriteFloat(float v);
    void WriteString(const std::string& v);
    void Delete();
};

}  // namespace cv
