/*
 * Looks up the RectTransform on the graphic's own object.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}
