// Editor events from data: each call is checked against the registry when it is read and bound to
// its target once the whole file is built; invoking runs the calls that still have a target.
#include "platform/engine/EditorEvent.h"

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace engine {

namespace detail {
// Works in two stages. Each call's shape, keys, component and method are checked now, with bad
// calls reported and the others still read; the target is looked up by a deferred step, because
// the object it names may not have been built yet. A true result therefore says nothing about the
// targets.
bool ReadEditorEvent(const Json& j, EditorEventBase& out, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("expected a list of calls [{\"target\": ..., \"component\": ..., \"method\": ...}], got " +
                 JsonExcerpt(j));
        return false;
    }
    out.calls.clear();
    // The list gets its full size before the loop because deferred steps keep pointers to its
    // elements. It must not grow or be replaced until they have run.
    out.calls.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& cj = j[i];
        PersistentCall& call = out.calls[i];
        if (!cj.is_object() || !cj.contains("target") || !cj["target"].is_string() || !cj.contains("method") ||
            !cj["method"].is_string()) {
            ctx.Fail("a call needs \"target\" and \"method\" texts, got " + JsonExcerpt(cj));
            ok = false;
            continue;
        }
        call.targetPath = cj["target"].get<std::string>();
        call.method = cj["method"].get<std::string>();
        if (cj.contains("component")) {
            if (!cj["component"].is_string()) {
                ctx.Fail("a call's \"component\" must be a text");
                ok = false;
                continue;
            }
            call.component = cj["component"].get<std::string>();
            // Writing "GameObject" and leaving the component out mean the same thing from here on:
            // an empty name stands for the object itself.
            if (call.component == "GameObject") call.component.clear();
        }
        if (cj.contains("args")) {
            if (!cj["args"].is_array()) {
                ctx.Fail("a call's \"args\" must be a list");
                ok = false;
                continue;
            }
            for (auto& a : cj["args"]) call.args.push_back(a);
        }
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& k = it.key();
            if (k != "target" && k != "method" && k != "component" && k != "args") {
                ctx.Fail("unknown call key \"" + k + "\"");
                ok = false;
            }
        }
        const TypeInfo* type = nullptr;
        if (call.component.empty()) {
            if (call.method != "SetActive") {
                ctx.Fail("a call without a component can only be SetActive, got \"" + call.method + "\"");
                ok = false;
                continue;
            }
        } else {
            type = TypeRegistry::Get().Find(call.component);
            if (!type) {
                ctx.Fail("a call names the unknown component \"" + call.component + "\"");
                ok = false;
                continue;
            }
            if (!type->FindMethod(call.method)) {
                ctx.Fail("component \"" + call.component + "\" has no method \"" + call.method + "\" for events");
                ok = false;
                continue;
            }
        }
        PersistentCall* target = &call;
        // The position is captured now, since by the time this runs the context has moved on and
        // could not say which call failed. A null `type` marks a call on the object itself, which
        // needs no component check.
        ctx.deferred.push_back([target, type, where = ctx.Where()](LoadContext& c) {
            GameObject* go = c.resolve ? c.resolve(target->targetPath) : nullptr;
            if (!go) {
                c.FailAt(where, "call target '" + target->targetPath + "' names no object in this file");
                return;
            }
            if (type) {
                bool found = false;
                // The match is on the exact class: typeid gives the component's dynamic type, so a
                // component registered under a derived type does not satisfy a call that names its
                // base.
                for (auto& comp : go->components())
                    if (TypeRegistry::Get().Find(typeid(*comp)) == type) found = true;
                if (!found) {
                    c.FailAt(where, "call target '" + target->targetPath + "' has no component \"" +
                                        type->name + "\"");
                    return;
                }
            }
            target->target = go;
        });
    }
    return ok;
}

// The copied calls still refer to the original's objects, so each target is replaced by its
// counterpart among the copies. Without the loop, an event in a new tree would act on the
// prototype.
void CopyEditorEvent(const EditorEventBase& from, EditorEventBase& to, const CopyTargets& targets) {
    to.calls = from.calls;
    for (size_t i = 0; i < to.calls.size(); ++i) to.calls[i].target = targets.Of(from.calls[i].target.Get());
}
}  // namespace detail

void EditorEventBase::InvokePersistent(const Json* dynamicArg) const {
    for (const PersistentCall& call : calls) {
        GameObject* go = call.target.Get();
        if (!go) continue;
        if (call.component.empty()) {
            bool active = true;
            // A boolean fixed in the data wins over the one passed by the event, and with neither
            // the object is activated. With no args and a dynamic false it is switched off; with
            // args [true] the dynamic value is ignored.
            if (!call.args.empty() && call.args[0].is_boolean()) active = call.args[0].get<bool>();
            else if (dynamicArg && dynamicArg->is_boolean()) active = dynamicArg->get<bool>();
            go->SetActive(active);
            continue;
        }
        const TypeInfo* type = TypeRegistry::Get().Find(call.component);
        const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
        if (!m) continue;
        for (auto& comp : go->components()) {
            if (comp->IsMarkedForDestroy() || TypeRegistry::Get().Find(typeid(*comp)) != type) continue;
            std::string err;
            // The event's own value is passed only when the data fixes no arguments and the method
            // takes exactly one; otherwise the fixed list is used, even if empty.
            if (call.args.empty() && dynamicArg && m->arity == 1) err = m->invoke(*comp, {*dynamicArg});
            else err = m->invoke(*comp, call.args);
            if (!err.empty()) Log::Errorf("Event call {}.{} on '{}': {}", call.component, call.method, go->name, err);
            // Only the first matching component receives the call, whether or not it reported an
            // error. Leaving here also avoids walking on through a component list the method may
            // have changed.
            break;
        }
    }
}

}  // namespace engine
