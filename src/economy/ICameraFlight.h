#pragma once
// ICameraFlight: the camera flight a purchase spot asks for to show the worker it hires: out to a
// place and back to the player, each flight handed back as a sequence to chain on.
#include "platform/anim/Sequence.h"

class Transform;

class ICameraFlight {
 public:
  virtual ~ICameraFlight() = default;
  virtual SequencePtr CameraMoveAnimationToPosition(Transform& movePosition) = 0;
  virtual SequencePtr CameraBackToPlayer() = 0;
};
