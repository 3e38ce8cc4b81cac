#include "game/menus/secret_codes.hpp"

#include "game/menus/progress_keys.hpp"

namespace varkun::secrets {

namespace {

// Symbols: 1 mate, 2 Holtar, 3 skull, 4 flame, 5 moon, 6 heart, 7 star, 8 shuriken, 9 eye,
// 10 coin. The main code has two Holtars and a skull, as its riddle says; the stairs go 1 to 6
// and back; the digits on the last message are 4 8 2 6 0, the coin standing for the zero.
constexpr std::array<SecretCode, 8> kCodes = {{
    {{1, 1, 1, 1, 1, 1},
     progress::kCombinacion,
     "Cuando jugaba al grevanto solo me sabia este codigo, pero algo me dice que lo pusiste solo para "
     "probar suerte... Toca seguir buscando pa"},
    {{2, 9, 3, 6, 2, 8},
     progress::kCombMain,
     "Descubriste el codigo secreto mas importante! Mandale un mensaje directo al instagram ''Trelbix'' con "
     "el codigo: PasameElTeco, y vas a estar participando en el sorteo de un mate de varkun que voy a "
     "hacer... algun dia..."},
    {{1, 2, 3, 4, 5, 6},
     progress::kCombEscalera,
     "Como ya sabras, los botones de este juego estan super bugeados, tanto que a veces te suelen ayudar..."},
    {{6, 5, 4, 3, 2, 1},
     progress::kCombEscaleradadavuelta,
     "Yo realmente me pregunto como es que encontras estas cosas, en mi vida fui a capaz de resolver "
     "acertijos... Bueno, de yapa te digo que el acertijo principal tiene 2 holtars y una calaverita S2"},
    {{10, 10, 10, 10, 10, 10},
     progress::kCombrisa,
     "Que, acaso pensaste que iba a ser taaan facil encontrar un secreto!? JAJAJJAJA... bueno, en realidad "
     "esto cuenta como secreto, asi que estabas en lo correcto..."},
    {{7, 7, 7, 7, 7, 7},
     progress::kCombmono,
     "Te juro que no hice esto de los codigos secretos para alargar el tiempo de juego promedio, TE LO "
     "JURO...... segui buscando que hay un premio de verdad S2"},
    {{4, 8, 2, 6, 10, 6},
     progress::kCombotro,
     "Apa, tambien encontraste este secreto... bueno, anotate bien guardadito este codigo, que te va a "
     "servir bocha en mi proximo juego S2 (48260)"},
    {{3, 1, 4, 1, 5, 9},
     {},
     "Este codigo lo puse para probar el juego, te desbloquea casi todo lo del juego..... te juro que no "
     "entiendo como es que lo encontraste, creo que sos un demente y probaste todas las combinaciones "
     "posibles... epico!"},
}};

}  // namespace

std::span<const SecretCode> codes() {
    return kCodes;
}

const SecretCode* match(const Code& entered) {
    for (const SecretCode& c : kCodes)
        if (c.symbols == entered) return &c;
    return nullptr;
}

}  // namespace varkun::secrets
