/*
 * Makes one Java call from a class name, a method name and a JNI signature given as text. Each
 * public call passes through make(), which parses the signature, checks the result type and
 * argument count before it touches the JVM, then resolves the class and method, converts the
 * arguments and calls. The result travels back in an Outcome, from which the wrappers fill the
 * caller's variables. A false return means the Java method was not run; a method that ran and
 * threw still returns true.
 */
#include "jni/JniHostBridge.h"

#include <climits>
#include <vector>

#include "base/Log.h"
#include "jni/JniEnv.h"
#include "jni/JniText.h"

namespace jni {
namespace {

// One parameter or the result type of a JNI method signature.
struct SignatureType {
    char code = 0;          // Z B C S I J F D V L, or [ for any array
    std::string className;  // for L: "java/lang/String"
};

// Reads one type at signature[*at]; false when none is there.
bool readType(const std::string& signature, size_t* at, SignatureType* type) {
    // A reference, so the caller's position moves past whatever was consumed and the next read
    // starts there.
    size_t& i = *at;
    if (i >= signature.size()) {
        return false;
    }
    char code = signature[i++];
    switch (code) {
        case 'Z':
        case 'B':
        case 'C':
        case 'S':
        case 'I':
        case 'J':
        case 'F':
        case 'D':
        case 'V':
            type->code = code;
            return true;
        case '[': {
            SignatureType element;
            // The recursion consumes the whole element type, so the caller's position lands after
            // "[[I" and not in its middle. An array of void does not exist and is refused.
            if (!readType(signature, at, &element) || element.code == 'V') {
                return false;
            }
            type->code = '[';
            return true;
        }
        case 'L': {
            size_t end = signature.find(';', i);
            // Refuses a name without its closing semicolon and the empty name in "L;".
            if (end == std::string::npos || end == i) {
                return false;
            }
            type->code = 'L';
            type->className = signature.substr(i, end - i);
            i = end + 1;
            return true;
        }
        default:
            return false;
    }
}

// Splits "(Ljava/lang/String;I)Z" into its parameter types and its result type. False when the
// text is not a well-formed method signature.
bool parseSignature(const std::string& signature, std::vector<SignatureType>* params,
                    SignatureType* result) {
    size_t i = 0;
    if (signature.empty() || signature[i++] != '(') {
        return false;
    }
    while (i < signature.size() && signature[i] != ')') {
        SignatureType type;
        // readType accepts V because a result may be void; a parameter may not, so it is refused
        // here.
        if (!readType(signature, &i, &type) || type.code == 'V') {
            return false;
        }
        params->push_back(type);
    }
    if (i >= signature.size()) {
        return false;
    }
    ++i;  // ')'
    // The position must end exactly at the end of the text, so trailing characters, as in "()VI",
    // make the signature malformed.
    return readType(signature, &i, result) && i == signature.size();
}

bool isText(const SignatureType& type) {
    return type.code == 'L' && type.className == "java/lang/String";
}

// Both bounds are inclusive.
bool fits(long long value, long long low, long long high) {
    return value >= low && value <= high;
}

// The jvalue for one argument, checked against its parameter type. Text arguments become new
// local strings in the caller's frame. False (logged by the caller) on a mismatch.
bool convert(JNIEnv* env, const host::Arg& arg, const SignatureType& type, jvalue* value,
             std::string* problem) {
    using T = host::Arg::Type;
    switch (type.code) {
        case 'Z':
            if (arg.type != T::Bool) {
                break;
            }
            // A Bool argument carries its value in the integer field; any nonzero value counts as
            // true.
            value->z = arg.i != 0 ? JNI_TRUE : JNI_FALSE;
            return true;
        case 'B':
        case 'C':
        case 'S':
        case 'I':
        case 'J': {
            if (arg.type != T::Int) {
                break;
            }
            // Checked before the casts below, which would otherwise wrap silently: 300 for a B
            // parameter would arrive as 44. The same number can suit one type and not another:
            // 40000 is refused for S but accepted for C, while -1 is refused for C and accepted
            // for S.
            bool inRange = type.code == 'J'   ? true
                           : type.code == 'I' ? fits(arg.i, INT_MIN, INT_MAX)
                           : type.code == 'S' ? fits(arg.i, SHRT_MIN, SHRT_MAX)
                           : type.code == 'C' ? fits(arg.i, 0, 0xFFFF)
                                              : fits(arg.i, SCHAR_MIN, SCHAR_MAX);
            if (!inRange) {
                *problem = "integer argument out of range: " + std::to_string(arg.i);
                return false;
            }
            switch (type.code) {
                case 'B':
                    value->b = static_cast<jbyte>(arg.i);
                    break;
                case 'C':
                    value->c = static_cast<jchar>(arg.i);
                    break;
                case 'S':
                    value->s = static_cast<jshort>(arg.i);
                    break;
                case 'I':
                    value->i = static_cast<jint>(arg.i);
                    break;
                // Only J is left here, since the outer case admits just these five codes.
                default:
                    value->j = static_cast<jlong>(arg.i);
            }
            return true;
        }
        case 'F':
        case 'D':
            // Integers are not widened: an Int argument for an F or D parameter is a mismatch.
            if (arg.type != T::Double) {
                break;
            }
            // Narrowing to float rounds to the nearest value it can hold, and unlike the integer
            // cases this is not reported.
            if (type.code == 'F') {
                value->f = static_cast<jfloat>(arg.d);
            } else {
                value->d = arg.d;
            }
            return true;
        case 'L':
            // String is the one class an argument can be converted to; a parameter of another
            // class ends as a mismatch.
            if (!isText(type) || arg.type != T::Text) {
                break;
            }
            value->l = newString(env, arg.s);
            if (value->l == nullptr) {
                *problem = "could not make a Java string";
                return false;
            }
            return true;
        // Array parameters arrive here: the parser accepts them, but there is no argument
        // conversion for them.
        default:
            break;
    }
    *problem = "argument does not match the signature";
    return false;
}

}  // namespace

// What one call produced.
struct JniHostBridge::Outcome {
    // When set, the value fields below hold nothing meaningful.
    bool threw = false;
    jboolean z = JNI_FALSE;
    jint i = 0;
    // Starts as true, so a null answer needs no step of its own; only a successful readString()
    // clears it.
    bool isNull = true;
    std::string text;
};

// Runs the whole call and fills *outcome. Every false return comes before the Java method is
// invoked; after that point the answer is true, with threw telling the two endings apart.
bool JniHostBridge::make(const host::Call& call, Returns returns, Outcome* outcome) {
    std::string where = call.className + "." + call.method + call.signature;
    std::vector<SignatureType> params;
    SignatureType result;
    if (!parseSignature(call.signature, &params, &result)) {
        engine::log("JniHostBridge: %s: malformed signature", where.c_str());
        return false;
    }
    // The JNI call function used below must agree with the method's real return type, or the
    // behaviour is undefined. The match is therefore exact: a J result is refused for an Int call,
    // not narrowed.
    bool resultMatches = (returns == Returns::Void && result.code == 'V') ||
                         (returns == Returns::Bool && result.code == 'Z') ||
                         (returns == Returns::Int && result.code == 'I') ||
                         (returns == Returns::Text && isText(result));
    if (!resultMatches) {
        engine::log("JniHostBridge: %s: the result type does not match the call", where.c_str());
        return false;
    }
    if (params.size() != call.args.size()) {
        engine::log("JniHostBridge: %s: %zu arguments for %zu parameters", where.c_str(),
                    call.args.size(), params.size());
        return false;
    }
    JNIEnv* env = currentEnv();
    if (env == nullptr) {
        engine::log("JniHostBridge: %s: no JNI environment on this thread", where.c_str());
        return false;
    }
    // The class, the activity object, one string per argument, the result and a thrown
    // exception with its text, all released when the frame ends.
    LocalFrame frame(env, static_cast<int>(params.size()) + 8);
    // Without the frame the references made below would land in the caller's frame, so the call is
    // given up.
    if (!frame.ok()) {
        return false;
    }
    // A redirection is followed once, not chained, and affects only the lookup; the log context
    // keeps the class name the caller asked for.
    auto redirect = redirects_.find(call.className);
    const std::string& className = redirect != redirects_.end() ? redirect->second : call.className;
    std::string context = "JniHostBridge: " + where;
    jclass cls = findClass(env, className, context.c_str());
    if (cls == nullptr) {
        return false;
    }
    jobject target = nullptr;
    jmethodID method = nullptr;
    // An Object call needs an instance, which the class itself supplies through its static
    // getActivity(). Any other kind leaves target null, and that null later selects the static
    // call functions.
    if (call.kind == host::Kind::Object) {
        jmethodID getActivity = env->GetStaticMethodID(cls, "getActivity", "()Ljava/lang/Object;");
        if (clearException(env, context.c_str()) || getActivity == nullptr) {
            return false;
        }
        target = env->CallStaticObjectMethod(cls, getActivity);
        if (clearException(env, context.c_str())) {
            return false;
        }
        if (target == nullptr) {
            engine::log("%s: getActivity() gave no activity", context.c_str());
            return false;
        }
        method = env->GetMethodID(cls, call.method.c_str(), call.signature.c_str());
    } else {
        method = env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str());
    }
    // A failed lookup leaves an exception pending, and most JNI functions may not be called until
    // it is cleared, so this check comes before anything else.
    if (clearException(env, context.c_str()) || method == nullptr) {
        return false;
    }
    // getActivity() is declared to return a plain Object, so its signature proves nothing about
    // the class. Using a method id on an object of an unrelated class is undefined, hence the
    // check at run time.
    if (target != nullptr && !env->IsInstanceOf(target, cls)) {
        engine::log("%s: getActivity() gave an object of another class", context.c_str());
        return false;
    }

    // Built only after the method has been found, so a failed lookup creates no Java strings.
    std::vector<jvalue> values(params.size());
    for (size_t k = 0; k < params.size(); ++k) {
        std::string problem;
        if (!convert(env, call.args[k], params[k], &values[k], &problem)) {
            engine::log("%s: argument %zu: %s", context.c_str(), k + 1, problem.c_str());
            return false;
        }
    }
    // A method without parameters gets a null argument array.
    const jvalue* args = values.empty() ? nullptr : values.data();

    jstring answer = nullptr;
    switch (returns) {
        case Returns::Void:
            target != nullptr ? env->CallVoidMethodA(target, method, args)
                              : env->CallStaticVoidMethodA(cls, method, args);
            break;
        case Returns::Bool:
            outcome->z = target != nullptr ? env->CallBooleanMethodA(target, method, args)
                                           : env->CallStaticBooleanMethodA(cls, method, args);
            break;
        case Returns::Int:
            outcome->i = target != nullptr ? env->CallIntMethodA(target, method, args)
                                           : env->CallStaticIntMethodA(cls, method, args);
            break;
        case Returns::Text:
            answer = static_cast<jstring>(target != nullptr
                                              ? env->CallObjectMethodA(target, method, args)
                                              : env->CallStaticObjectMethodA(cls, method, args));
            break;
    }
    // Must precede any use of the result: a call that threw has no valid return value, and reading
    // the answer string is not allowed with an exception pending.
    if (clearException(env, context.c_str())) {
        outcome->threw = true;
        return true;
    }
    // The text arguments go right after the call; the frame takes the rest.
    for (size_t k = 0; k < params.size(); ++k) {
        // convert() lets an L parameter through only as a string it created, so this reference
        // belongs to the call.
        if (params[k].code == 'L') {
            env->DeleteLocalRef(values[k].l);
        }
    }
    if (returns == Returns::Text && answer != nullptr) {
        outcome->isNull = !readString(env, answer, &outcome->text);
    }
    return true;
}

// The caller cannot tell a method that threw from one that finished: both return true.
bool JniHostBridge::callVoid(const host::Call& call) {
    Outcome outcome;
    return make(call, Returns::Void, &outcome);
}

bool JniHostBridge::callBool(const host::Call& call, bool* out) {
    Outcome outcome;
    if (!make(call, Returns::Bool, &outcome)) {
        return false;
    }
    // After a throw *out keeps what the caller had put there, although the return value is true.
    if (!outcome.threw) {
        *out = outcome.z != JNI_FALSE;
    }
    return true;
}

bool JniHostBridge::callInt(const host::Call& call, int* out) {
    Outcome outcome;
    if (!make(call, Returns::Int, &outcome)) {
        return false;
    }
    if (!outcome.threw) {
        *out = static_cast<int>(outcome.i);
    }
    return true;
}

// When the call was not made, neither *out nor *isNull is written. When it was made, *isNull is
// set first, and *out changes only if there is text.
bool JniHostBridge::callString(const host::Call& call, std::string* out, bool* isNull) {
    Outcome outcome;
    if (!make(call, Returns::Text, &outcome)) {
        return false;
    }
    *isNull = outcome.threw || outcome.isNull;
    if (!*isNull) {
        *out = std::move(outcome.text);
    }
    return true;
}

void JniHostBridge::redirectClassForTesting(const std::string& from, const std::string& to) {
    if (to.empty()) {
        redirects_.erase(from);
    } else {
        // A later redirection of the same class replaces the earlier one.
        redirects_[from] = to;
    }
}

}  // namespace jni
