#pragma once
// Adds the rating prompt to a screen's canvas: a dimmed background "RateBg" and the panel "RatePopUp" with
// five star buttons "Star1".."Star5" (lit stars "StarOn1".."StarOn5"), "SubmitRatingBtn", "RateNowBtn" and
// "CloseRateBtn", all inactive until the prompt opens. Build it after the screen's own elements so it
// draws over them. The store address comes from ServiceSettings.
class RateScript;
class Transform;

RateScript* BuildRatingPrompt(Transform* canvas);
