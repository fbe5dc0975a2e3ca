#pragma once
// Private to the animator: what one channel of a controller writes to.
#include "platform/anim/Animator.h"

namespace vorlix {

class GameObject;
class Transform;

struct Animator::Binding {
  Transform* transform = nullptr;  // object channels
  Tintable* tint = nullptr;        // colour and alpha channels
  GameObject* object = nullptr;    // the active flag
  ChannelValue defaultValue{};     // the value where no playing clip drives the channel
  bool live = false;               // resolved: the animator writes it
};

}  // namespace vorlix
