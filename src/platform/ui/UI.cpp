/*
 * Runs click handlers, edits the text of input fields, and enters fields and menus in the UISystem
 * while they are attached. A click passes from Button::Click to ClickEvent::Invoke, which calls
 * the persistent bindings first and then the closures.
 */
#include "platform/ui/UI.hpp"

#include <algorithm>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "platform/ui/Utf8.hpp"

namespace engine {

ClickEvent::Id ClickEvent::AddListener(std::function<void()> fn) {
    // Ids count up from 1 and are not reused after a removal, so an old id does not remove a newer
    // listener.
    Id id = ++next_;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

// Held weakly: a binding to a destroyed behaviour does nothing instead of dangling.
void ClickEvent::AddPersistent(Behaviour& target, std::string method) {
    std::weak_ptr<Component> weak = target.shared_from_this();
    persistent_.push_back([weak, method = std::move(method)] {
        auto alive = weak.lock();
        // A behaviour marked for destruction may still be held elsewhere, so a successful lock
        // alone is not enough.
        if (!alive || alive->destroyRequested()) return;
        auto& behaviour = static_cast<Behaviour&>(*alive);
        if (!behaviour.CallMethod(method))
            behaviour.engine().log().Info("Button: {} has no method {}", behaviour.gameObject().name, method);
    });
}

void ClickEvent::RemoveListener(Id id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ClickEvent::RemoveAllListeners() { listeners_.clear(); }

// Copies first: a handler may add or remove handlers, or switch the button off.
void ClickEvent::Invoke() {
    // Because of the copies, a listener removed by an earlier handler still runs in this click,
    // and one added waits for the next.
    auto persistent = persistent_;
    auto listeners = listeners_;
    for (auto& fn : persistent) fn();
    for (auto& l : listeners) l.fn();
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled() || destroyRequested()) return false;
    onClick.Invoke();
    return true;
}

void InputField::Type(std::uint32_t codepoint) {
    // Control characters (Return, Tab, Delete...) are keys, not text.
    if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint <= 0x9F) || !utf8::IsValid(codepoint)) return;
    // Only further typing is refused; a text already over the limit is not shortened.
    if (characterLimit > 0 && utf8::Count(text) >= static_cast<std::size_t>(characterLimit)) return;
    utf8::Append(text, codepoint);
}

void InputField::Backspace() { utf8::PopBack(text); }

void InputField::EndEdit() {
    if (!focused) return;
    // Cleared before the callback, so a handler that calls EndEdit again returns at once instead
    // of recursing.
    focused = false;
    if (onEndEdit) onEndEdit(text);
}

void InputField::OnAttached() {
    if (auto* ui = engine().GetSubsystem<UISystem>()) ui->AddField(*this);
}

void InputField::OnDetached() {
    if (auto* ui = engine().GetSubsystem<UISystem>()) ui->RemoveField(*this);
}

void Menu::OnAttached() {
    if (auto* ui = engine().GetSubsystem<UISystem>()) ui->AddMenu(*this);
}

void Menu::OnDetached() {
    if (auto* ui = engine().GetSubsystem<UISystem>()) ui->RemoveMenu(*this);
}

}  // namespace engine
