# Copies the built .wasm programs (FROM) into the page's folder (TO).
file(GLOB programs ${FROM}/*.wasm)
file(COPY ${programs} DESTINATION ${TO})
