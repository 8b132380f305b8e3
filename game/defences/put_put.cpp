#include "game/defences/put_put.h"

namespace game {

CV_REGISTER(PutPut, r) {}

void PutPut::FixedUpdate() {}  // true each step, until a contact continues

void PutPut::OnTriggerStay(cv::Collider*) {}

}  // namespace game
