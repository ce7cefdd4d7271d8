// Effects on OpenGL: each pass is one program (one per combination of its
// specialised parameters); parameters are the programs' uniforms, kept by
// name, and those that changed are sent when a pass begins.
#include <cstring>
#include <map>

#include "platform/gl/GLEffect.h"

#include "platform/gl/EffectFile.h"
#include "platform/gl/GLShaders.h"
#include "platform/gl/GLTexture.h"

namespace gl::detail {
namespace {

// One parameter value of whichever kind was set. Fields the kind does not use keep their zeros,
// which the comparison below relies on.
struct Value {
    enum Kind { Texture, Matrix4, Vector, Bool, Int, Float } kind = Float;
    float f[16] = {};
    int i = 0;
    TextureBinding texture;

    // Textures are compared by the unit they were sent as (i).
    bool operator==(const Value& o) const {
        // Compares all 64 bytes of f whatever the kind. The comparison is bitwise, so 0.0 and -0.0
        // count as different and cause one extra upload, which does no harm.
        return kind == o.kind && i == o.i && std::memcmp(f, o.f, sizeof f) == 0;
    }
};

// A uniform of a program and what it was last given (a texture: its unit).
struct Uniform {
    GLint location = -1;  // -1: the program does not use it
    GLenum type = 0;      // as declared
    bool sent = false;
    Value value;
};

// GL stores uniform values per program, so the record of what was sent has to be kept per program
// too.
struct Program {
    GLuint name = 0;
    std::map<std::string, Uniform> uniforms;  // found once
};

// The pass owns its sampler objects and programs; the samplers serve all its program variants.
struct Pass {
    EffectPassSource source;
    std::map<std::string, GLuint> samplers;         // by uniform name
    std::map<SpecialisedValues, Program> programs;  // by the specialised values
};

struct Technique {
    std::string name;
    std::vector<Pass> passes;
};

// Decides whether a value may be stored under a declared type. Bool and int stand in for each
// other, but a float is refused for an int uniform. A vector also fits vec2 and vec3, where Send
// leaves out the surplus components. A texture with a page needs an array sampler.
bool Accepts(GLenum type, const Value& v) {
    switch (v.kind) {
        case Value::Texture:
            return type == (v.texture.page ? GL_SAMPLER_2D_ARRAY : GL_SAMPLER_2D);
        case Value::Matrix4:
            return type == GL_FLOAT_MAT4;
        case Value::Vector:
            return type == GL_FLOAT_VEC4 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC2;
        case Value::Bool:
            return type == GL_BOOL || type == GL_INT;
        case Value::Int:
            return type == GL_INT || type == GL_BOOL;
        case Value::Float:
            return type == GL_FLOAT;
    }
    return false;
}

class GLEffect : public Effect {
public:
    // The base class is initialised before the members, so state->pool is read before state is
    // moved from.
    explicit GLEffect(std::shared_ptr<State> state)
        : Effect(state->pool), state_(std::move(state)) {}

    // GL deletes objects in the current context, so that is set first. The pass flag is shared
    // through State: an effect outside Begin and End leaves it alone, so deleting an idle effect
    // does not close a pass that another has open.
    ~GLEffect() override {
        state_->pool->MakeCurrent();
        if (state_->passActive && active_) {
            state_->passActive = false;
        }
        for (Technique& t : techniques_) {
            for (Pass& p : t.passes) {
                for (auto& [values, program] : p.programs) {
                    DeleteProgram(*state_, program.name);
                }
                for (auto& [uniform, sampler] : p.samplers) {
                    glDeleteSamplers(1, &sampler);
                }
            }
        }
    }

    // Compiles one program per pass up front, so shader errors show at load time, and gathers the
    // names and types that the setters will accept.
    bool Build(const EffectSource& source, std::string* errors) {
        for (const EffectTechniqueSource& ts : source.techniques) {
            Technique t{ts.name, {}};
            for (const EffectPassSource& ps : ts.passes) {
                Pass p;
                p.source = ps;
                for (const SamplerSetting& s : ps.samplers) {
                    p.samplers[s.uniform] = MakeSampler(s.linear, s.clamp);
                }
                // The program for the parameters' start values proves the code.
                const Program* program =
                    ProgramFor(p, SpecialisedValues(ps.specialised.size(), 0), errors);
                if (!program) {
                    // The unfinished pass is stored even on failure, so that the destructor finds
                    // its samplers and deletes them.
                    t.passes.push_back(std::move(p));
                    techniques_.push_back(std::move(t));
                    return false;
                }
                // The order matters: Collect writes the types GL reports, then Declare adds only
                // names still absent. This way the linked program's answer wins over the
                // declaration in the text.
                Collect(program->name);
                for (const std::string* block : {&ps.vertex, &ps.fragment}) {
                    for (const auto& [type, name] : DeclaredUniforms(*block)) {
                        Declare(type, name);
                    }
                }
                t.passes.push_back(std::move(p));
            }
            techniques_.push_back(std::move(t));
        }
        return true;
    }

    // The first technique of that name wins. An unknown name leaves the current choice in place.
    Result SetTechnique(const std::string& name) override {
        for (size_t i = 0; i < techniques_.size(); ++i) {
            if (techniques_[i].name == name) {
                technique_ = static_cast<int>(i);
                return kOk;
            }
        }
        return kInvalidCall;
    }

    // The binding is worked out here and kept; GL gets it when a pass begins.
    Result SetTexture(const std::string& name, gl::Texture* texture) override {
        Value v;
        v.kind = Value::Texture;
        v.texture = BindingOf(texture);
        return Store(name, v);
    }
    Result SetMatrix(const std::string& name, const Matrix& value) override {
        Value v;
        v.kind = Value::Matrix4;
        std::memcpy(v.f, value.m.data(), sizeof v.f);
        return Store(name, v);
    }
    // Fills the first four floats; the other twelve stay zero, so equal vectors compare equal.
    Result SetVector(const std::string& name, const std::array<float, 4>& value) override {
        Value v;
        v.kind = Value::Vector;
        std::memcpy(v.f, value.data(), 4 * sizeof(float));
        return Store(name, v);
    }
    Result SetBool(const std::string& name, bool value) override {
        Value v;
        v.kind = Value::Bool;
        v.i = value ? 1 : 0;
        return Store(name, v);
    }
    Result SetInt(const std::string& name, int value) override {
        Value v;
        v.kind = Value::Int;
        v.i = value;
        return Store(name, v);
    }
    Result SetFloat(const std::string& name, float value) override {
        Value v;
        v.kind = Value::Float;
        v.f[0] = value;
        return Store(name, v);
    }

    // An effect without techniques fails here, because the starting index 0 is not below a count
    // of 0. A second Begin without End fails as well. The passes pointer may be null.
    Result Begin(unsigned* passes) override {
        if (active_ || technique_ < 0 || technique_ >= static_cast<int>(techniques_.size())) {
            return kInvalidCall;
        }
        active_ = true;
        if (passes) {
            *passes = static_cast<unsigned>(techniques_[technique_].passes.size());
        }
        return kOk;
    }

    // Picks the program for the current parameter values, binds the textures and uploads what
    // differs. Values set after this call wait for the next BeginPass. Since passActive lives in
    // State, only one pass can be open among all effects that share it.
    Result BeginPass(unsigned index) override {
        if (!active_ || index >= techniques_[technique_].passes.size() || state_->passActive) {
            return kInvalidCall;
        }
        Pass& p = techniques_[technique_].passes[index];
        Program* program = ProgramFor(p, SpecialisedValuesOf(p), nullptr);
        if (!program) {
            return kInvalidCall;
        }
        glUseProgram(program->name);
        // Programs keep their uniforms, so only values that changed are sent.
        int unit = 0;
        targetUnits_.clear();
        for (const auto& [name, value] : values_) {
            auto found = program->uniforms.find(name);
            // The location is looked up once per program and name. A result of -1 is remembered
            // too, so unused parameters cost one query only.
            if (found == program->uniforms.end()) {
                Uniform u;
                u.location = glGetUniformLocation(program->name, name.c_str());
                u.type = types_[name];
                found = program->uniforms.emplace(name, u).first;
            }
            Uniform& u = found->second;
            if (u.location < 0) {
                // Skipping comes before a unit is taken, so unused textures leave no gaps. Units
                // follow the map's name order: with textures a, b and c where the program lacks b,
                // a gets unit 0 and c gets unit 1.
                continue;
            }
            if (value.kind == Value::Texture) {
                auto it = p.samplers.find(name);
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(value.texture.Kind(), value.texture.Name());
                // A bound sampler object overrides the texture's own filter and wrap settings.
                // Textures without a setting in the pass get the shared point and wrap sampler, so
                // nothing is inherited from an earlier pass.
                glBindSampler(unit, it != p.samplers.end() ? it->second : state_->pointWrapSampler);
                Value sent;
                sent.kind = Value::Texture;
                // The uniform holds only the unit number. The texture itself is bound anew in each
                // pass, so another texture on the same unit needs no upload.
                sent.i = unit;
                Send(u, sent);
                if (value.texture.target) {
                    targetUnits_.push_back(unit);
                }
                ++unit;
            } else {
                Send(u, value);
            }
        }
        state_->passActive = true;
        // Publishes the open pass in State, where code outside this effect can find its program
        // and alpha test setting.
        state_->pass = {program->name, p.source.alphaTest};
        return kOk;
    }

    Result EndPass() override {
        if (!state_->passActive) {
            return kInvalidCall;
        }
        state_->passActive = false;
        // A target left bound as a texture would make every later draw into
        // it wait for the drawing before; other textures may stay.
        for (int unit : targetUnits_) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        // Leaves unit 0 active, so that later code which binds without choosing a unit does not
        // disturb a higher one.
        glActiveTexture(GL_TEXTURE0);
        targetUnits_.clear();
        return kOk;
    }

    // Also closes a pass that is still open, so the shared flag cannot outlast the effect's Begin
    // and End pair.
    Result End() override {
        if (!active_) {
            return kInvalidCall;
        }
        active_ = false;
        state_->passActive = false;
        return kOk;
    }

private:
    // The pass's program for these values of its specialised parameters,
    // compiled on first use; null when it does not compile. A parameter that
    // takes ever new values does not pile up programs: past a few, the
    // others are dropped and built again when needed.
    Program* ProgramFor(Pass& pass, const SpecialisedValues& values, std::string* errors) {
        // The pointer returned stays valid while other programs are added, as map nodes do not
        // move, but not after the clear below. Callers use it before asking for another program of
        // the same pass.
        auto it = pass.programs.find(values);
        if (it == pass.programs.end()) {
            GLuint name = CompileProgram(VertexShaderText(pass.source, values),
                                         FragmentShaderText(pass.source, values), errors);
            if (!name) {
                return nullptr;
            }
            // Runs after the compile has succeeded, so a failed variant costs none of the stored
            // ones. With 16 stored, the next new combination deletes all 16 and leaves the map
            // with one.
            if (pass.programs.size() >= kMaxProgramsPerPass) {
                for (auto& [key, program] : pass.programs) {
                    DeleteProgram(*state_, program.name);
                }
                pass.programs.clear();
            }
            it = pass.programs.emplace(values, Program{name, {}}).first;
        }
        return &it->second;
    }

    // Builds the key in the order the pass lists its parameters. One never set counts as 0, so an
    // untouched effect finds the program Build made. With two parameters and only the second set
    // to true, the key is {0, 1}.
    SpecialisedValues SpecialisedValuesOf(const Pass& pass) const {
        SpecialisedValues values;
        for (const std::string& name : pass.source.specialised) {
            auto it = values_.find(name);
            values.push_back(it == values_.end() ? 0 : it->second.i);
        }
        return values;
    }

    void Collect(GLuint program) {
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                               name);
            std::string n = name;
            // Names with this prefix stay out of types_, so the public setters refuse them.
            if (n.rfind("qf_", 0) == 0) {
                continue;
            }
            // GL reports an array under its first element, such as "weights[0]". Cutting at the
            // bracket lets callers use the plain name.
            if (size_t bracket = n.find('['); bracket != std::string::npos) {
                n.resize(bracket);
            }
            types_[n] = type;
        }
    }

    // A declared uniform is a parameter even when the code does not use it.
    void Declare(const std::string& type, const std::string& name) {
        static const std::map<std::string, GLenum> kTypes = {
            {"bool", GL_BOOL},
            {"int", GL_INT},
            {"float", GL_FLOAT},
            {"vec2", GL_FLOAT_VEC2},
            {"vec3", GL_FLOAT_VEC3},
            {"vec4", GL_FLOAT_VEC4},
            {"mat4", GL_FLOAT_MAT4},
            {"sampler2D", GL_SAMPLER_2D},
            {"sampler2DArray", GL_SAMPLER_2D_ARRAY}};
        auto it = kTypes.find(type);
        // Types missing from the table are passed over, and setters then reject those names. A
        // known type that the linker dropped is still accepted; BeginPass finds location -1 for it
        // and moves on.
        if (it != kTypes.end() && name.rfind("qf_", 0) != 0) {
            types_.emplace(name, it->second);
        }
    }

    // Acts on the program in use, so glUseProgram has to come first. The sent flag forces the
    // first upload, since the default Value could otherwise pass for one already sent.
    void Send(Uniform& u, const Value& value) {
        if (u.sent && u.value == value) {
            return;
        }
        switch (value.kind) {
            case Value::Texture:  // the unit it is bound to
            case Value::Bool:
            case Value::Int:
                glUniform1i(u.location, value.i);
                break;
            case Value::Matrix4:
                // GL_FALSE means no transposing: the sixteen floats are read as four columns in
                // the order they are stored.
                glUniformMatrix4fv(u.location, 1, GL_FALSE, value.f);
                break;
            case Value::Vector:
                // The upload call must match the declared size, or GL rejects it. For a vec3, {1,
                // 2, 3, 4} is sent as 1, 2, 3.
                if (u.type == GL_FLOAT_VEC2) {
                    glUniform2fv(u.location, 1, value.f);
                } else if (u.type == GL_FLOAT_VEC3) {
                    glUniform3fv(u.location, 1, value.f);
                } else {
                    glUniform4fv(u.location, 1, value.f);
                }
                break;
            case Value::Float:
                glUniform1f(u.location, value.f[0]);
                break;
        }
        u.sent = true;
        u.value = value;
    }

    // The single gate for all setters. A rejected value leaves the old one in place, and an
    // accepted one lasts across passes and techniques until replaced.
    Result Store(const std::string& name, const Value& v) {
        auto it = types_.find(name);
        if (it == types_.end() || !Accepts(it->second, v)) {
            return kInvalidCall;
        }
        values_[name] = v;
        return kOk;
    }

    static constexpr size_t kMaxProgramsPerPass = 16;

    std::shared_ptr<State> state_;
    std::vector<Technique> techniques_;
    std::map<std::string, GLenum> types_;
    std::map<std::string, Value> values_;
    // The first technique is in force until SetTechnique picks another.
    int technique_ = 0;
    bool active_ = false;
    std::vector<int> targetUnits_;  // units holding render targets in the active pass
};

}  // namespace

// Parsing comes before any GL work, so a malformed text creates no GL objects. When the build
// fails, deleting the effect releases what was already made. *effect is written only on success.
Result LoadEffect(std::shared_ptr<State> state, const std::string& name, const std::string& text,
                  Effect** effect, std::string* errors) {
    if (!effect) {
        return kInvalidCall;
    }
    EffectSource source;
    std::string parseError;
    if (!ParseEffect(text, source, parseError)) {
        if (errors) {
            *errors = name + ": " + parseError;
        }
        return kInvalidCall;
    }
    state->pool->MakeCurrent();
    auto* e = new GLEffect(state);
    if (!e->Build(source, errors)) {
        delete e;
        return kInvalidCall;
    }
    *effect = e;
    return kOk;
}

}  // namespace gl::detail
