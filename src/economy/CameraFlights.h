#pragma once
// CameraFlights: whether the camera is away on a flight (a purchase's sweep over what it put on
// offer, a tutorial step showing the way, the visit to a hired or upgraded worker), and the
// interstitials that wait for it to be back.
//
// An interstitial asked for during a flight waits until the last flight has landed: the ad would
// hide what the flight is there to show, and a player who closes it should find the camera on their
// character and the controls in their hands, not a flight frozen half way. Each flight calls Begin
// when it takes the camera and Land once the follow rig and the controls are back.
#include <functional>
#include <string>

namespace CameraFlights {
void Begin();
void Land();
bool InProgress();
// Offers an interstitial at a natural break: at once when no flight is under way, else once the
// camera is back. The ads switch and the level gate are looked at when it is offered; only the
// latest offer waits (two asked for during one flight show at most one).
void OfferInterstitial(const std::string& placement);
}  // namespace CameraFlights
